// Every quantity the formula dialog can show has its picture in the add-on's object library, and the
// library holds no picture that no quantity names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "host/api/APIElements.h"
#include "host/api/HostOperations.h"
#include "takeoff/shell/MepVariations.h"
#include "takeoff/quantities/QuantityCatalogue.h"

namespace fs = std::filesystem;

namespace {

TEST(QuantityPictures, EveryQuantityHasItsPictureInTheObjectLibrary) {
  const char* source = std::getenv("SELVO_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const fs::path library = fs::path(source) / "resources" / "Mensurix.Lib";
  std::set<std::string> named = {"Mensurix_empty.jpg"};
  // The element types and, for objects, one variation of each kind (stairs, skylights, MEP, others).
  const std::pair<int32_t, int32_t> kinds[] = {
      {1, 0},  {2, 0},  {3, 0},  {4, 0},  {5, 0},  {6, HostOps::FourCC("SYST")}, {6, HostOps::FourCC("SKLT")},
      {6, MepVariations[0]}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {17, 0}, {18, 0}, {19, 0}, {20, 0},
      {21, 0}, {23, 0}, {37, 0}, {39, 0}, {40, 0}, {41, 0}, {42, 0}};
  for (const auto& [type, variation] : kinds) {
    const int32_t size = QuantityListSize(QuantityListOfType(type));
    ASSERT_GT(size, 0) << "type " << type;
    for (int32_t position = 0; position < size; ++position)
      named.insert(QuantityPicture(type, variation, position).GetText());
  }
  std::string missing;
  for (const std::string& name : named)
    if (!fs::is_regular_file(library / name))
      missing += name + "\n";
  EXPECT_TRUE(missing.empty()) << "pictures missing from resources/Mensurix.Lib "
                                  "(scripts/make-quantity-pictures.sh makes them from this list):\n"
                               << missing;
  for (const auto& entry : fs::directory_iterator(library)) {
    if (entry.path().extension() == ".jpg") {
      EXPECT_TRUE(named.count(entry.path().filename().string())) << entry.path().filename() << " is named by no quantity";
    }
  }
}

}  // namespace
