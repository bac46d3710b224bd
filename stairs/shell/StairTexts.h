#pragma once
// The add-on's identification texts (check environment, the Info and About boxes, the language dialog).
constexpr const char* kStairProductText = "Tremalto 1.0";
constexpr const char* kStairShortName = "Tremalto";
constexpr const char* kStairVersionTitle = "Tremalto 1.0";
constexpr const char* kStairMakerText = "Selvo";
constexpr const char* kStairDateText = "14/06/2010";
constexpr const char* kStairManualName = "Tremalto.pdf";
