#pragma once
// The menu frame every add-on shares: one menu per language (string lists 32500 + language offset), a
// handler installed with the host for each of them, and one dispatcher of the add-on that every handler
// calls with its own menu id. The dispatcher acts only when the host's parameters name that same menu.
#include <cstdint>
#include <utility>

#include "host/api/APIAddon.h"
#include "host/glue/HostCalls.h"

constexpr int16_t ZR_MenuBase = 32500;

using ZR_MenuDispatcher = void (*)(int16_t menuId, const API_MenuParams* params);

// The handler of menu MenuId: calls the dispatcher with its id and the host's parameters, and answers 0
// to the host whatever the dispatcher did.
template <ZR_MenuDispatcher Dispatch, int16_t MenuId>
GSErrCode ZR_LanguageMenuHandler(const API_MenuParams* params) {
  Dispatch(MenuId, params);
  return NoError;
}

// Whether the host's parameters are those of the dispatcher's menu.
inline bool ZR_MenuIsFor(int16_t menuId, const API_MenuParams* params) {
  return params != nullptr && params->menuResID == menuId;
}

// Installs the handlers of menus 32500 .. 32500 + Count - 1, in that order, every one of them even after a
// refusal; answers the host's first error, or NoError. (Error codes OR-ed together would name an error
// the host never gave.)
template <ZR_MenuDispatcher Dispatch, int Count = 5>
GSErrCode ZR_InstallLanguageMenuHandlers() {
  return [] <std::size_t... I>(std::index_sequence<I...>) {
    GSErrCode result = NoError;
    auto keepFirst = [&result](GSErrCode err) {
      if (result == NoError)
        result = err;
    };
    (keepFirst(HostMenuInstallHandler(static_cast<int16_t>(ZR_MenuBase + I),
                                      &ZR_LanguageMenuHandler<Dispatch, static_cast<int16_t>(ZR_MenuBase + I)>)),
     ...);
    return result;
  }(std::make_index_sequence<Count>{});
}
