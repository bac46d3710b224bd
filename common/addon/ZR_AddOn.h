#pragma once
// What the common library needs to know of the add-on it is linked into. Each add-on fills it in once,
// before the host calls its entry points (a static initialiser of its own); it stays empty otherwise.
struct ZR_AddOnConfig {
  const char* name = "";          // the add-on's name, as dialog titles show it ("Glendomar")
  const char* settingsName = "";  // base name of the add-on's own settings file ("Glendomar_30")
};

extern ZR_AddOnConfig ZR_AddOn;
