#pragma once
// The chooser the element-settings page opens to link price-list components: the price list's tree, the
// selected component's details, "Choose" to link it at once and "Search" to find components by their
// description. Every link is stored when "Choose" returns; "Done" closes the chooser.
#include <cstdint>

#include "takeoff/components/pricelist/ComponentDialogBase.h"

class CDlgPnlPage;

constexpr int16_t ComponentChooserDialogId = 32502;

namespace ChooserItem {
enum : int16_t { Choose = 1, Done = 2, Search = 18 };
}

class CDlgCmpsChoose : public CDlgCmpsBase {
public:
  // Runs dialog 32502 for the page; answers whether it closed with item 1 (it closes only with "Done").
  bool Run(CDlgPnlPage* page);

  void InitDialog() override;
  void ShowDetails(int32_t index) override;
  bool Navigate(bool down) override;
  void GoToTop() override;
  int16_t OnClick(int16_t item) override;
  void OnChange(int16_t item, DGMessageData data) override;

  CDlgPnlPage* page = nullptr;

private:
  void UpdateButtons();
};

// What the search dialog's "Choose" does for the page: links component `index` (-1: nothing).
void LinkComponentToPage(void* page, int32_t index);
