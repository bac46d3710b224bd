#pragma once
// The two dialogs around the import of survey points from files: the text file options (32500: column
// format, decimal separator, delimiter, first row, filter and the created points' code, number, pen and
// layer, with a preview of the file's first lines) and the results shown after any point file was read
// (32501: points read and imported, where the terrain will lie, its offset, a limited import area and
// "Import again...").
#include <cstdint>

#include "terrain/tools/imports/PointFileReader.h"
#include "terrain/ui/dialogs/ToolDialog.h"

class TextPointFileReader;

class TxtImportDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32500;
  // Guesses the options from the file, shows them and the preview; true after OK with them stored.
  bool Run(TextPointFileReader& reader);

  char otherDelimiter[4] = {' ', 0, 0, 0};

protected:
  int32_t TitleEntry() const override { return 1; }
  void Size(int16_t& width, int16_t& height) const override;
  void FillTexts() override;
  void FillValues() override;
  int16_t Click(int16_t item) override;
  void Change(int16_t item) override;
  void Track(int16_t item) override;
  void Transfer() override;
  int16_t LayerItem() const override { return 38; }

private:
  TextPointFileReader& Reader() const { return *static_cast<TextPointFileReader*>(settings); }
  void FillPreview(char delimiter, bool skipFirst);
  void EnableCodeItems(bool enable);
  char OtherItemCharacter() const;
};

class ImportResultsDlg : public ToolDialog {
public:
  static constexpr int16_t ResourceId = 32501;
  // Shows what the reader read; true after OK or "Import again..." (which sets the reader's flag).
  bool Run(PointFileReader& reader);

protected:
  int32_t TitleEntry() const override { return 5; }
  void Size(int16_t& width, int16_t& height) const override;
  void FillTexts() override;
  void FillValues() override;
  int16_t Click(int16_t item) override;
  void Change(int16_t item) override;
  void Transfer() override;

private:
  PointFileReader& Reader() const { return *static_cast<PointFileReader*>(settings); }
  void ShowPosition();
  void KeepRange(int16_t minItem, int16_t maxItem, double boxMin, double boxMax, double offset, double& areaMin,
                 double& areaMax);
};

// More imported points than this show the complexity warning in the results dialog.
constexpr int32_t kComplexTerrainPoints = 5000;

// The add-on's own import dialogs.
class ImportDialogs : public PointFileDialogs {
public:
  bool TextOptions(TextPointFileReader& reader) override;
  bool DxfOptions(DxfReader& reader) override;
  bool Results(PointFileReader& reader) override;
};
