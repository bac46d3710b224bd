// Every text of the four page dialogs exists in each of the five languages.
#include <set>

#include "takeoff/lists/dialogs/ColumnTitlesDialog.h"
#include "takeoff/lists/dialogs/ContentsOrderDialog.h"
#include "takeoff/lists/dialogs/FirstPageDialog.h"
#include "takeoff/lists/dialogs/HeaderFooterDialog.h"
#include "tests/takeoff/lists/dialogs/PageDialogsFixture.h"

namespace {

// Opens and cancels four dialogs in five languages, checks that the listed items and the title are
// not empty, and collects the titles to compare them at the end. The language is a global that the
// dialogs read, so it is set before they run; the fixture puts English back before the next test.
class PageDialogsLanguages : public PageDialogsTest {};

TEST_F(PageDialogsLanguages, EveryTextIsThereInEachLanguage) {
  // Items whose text the dialog sets, per dialog.
  const std::vector<std::pair<int16_t, std::vector<int16_t>>> dialogs = {
      {ColumnTitlesDialogId, {2, 3, 6, 9, 12, 15, 18, 21, 24, 27}},
      {HeaderFooterDialogId, {2, 3, 4, 6, 21}},
      {ContentsOrderDialogId, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
      {FirstPageDialogId, {2, 3, 4, 6, 19}},
  };
  // A set drops duplicates, so a title repeated between dialogs or languages lowers the count.
  std::set<std::string> titles;
  for (int16_t language = 0; language < 5; ++language) {
    ZR_LanguageOffset = language;
    for (const auto& [resId, items] : dialogs) {
      SCOPED_TRACE("dialog " + std::to_string(resId) + " language " + std::to_string(language));
      Script("dialog " + std::to_string(resId) + " click 2\n");
      // The script line carries the same resource number as the dialog opened here; a new dialog
      // object is built for each run.
      if (resId == ColumnTitlesDialogId) CDlgColumnTitles().Run(settings);
      if (resId == HeaderFooterDialogId) CDlgHeaderFooter().Run(true, settings.header);
      if (resId == ContentsOrderDialogId) CDlgContentsOrder().Run(settings, 1, false);
      if (resId == FirstPageDialogId) CDlgFirstPage().Run(settings);
      const auto d = Closed(resId);
      EXPECT_FALSE(d.title.empty());
      titles.insert(d.title);
      for (int16_t item : items)
        EXPECT_FALSE(d.Item(item).text.empty()) << "item " << item;
    }
    EXPECT_FALSE(HeaderItemName(3).GetLength() <= 0);
  }
  // Four dialogs times five languages give 20 titles; a title left untranslated would make it 19.
  EXPECT_EQ(titles.size(), 20u) << "each dialog is titled in its own words in each language";
}

}  // namespace
