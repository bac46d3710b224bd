// The project loader on any bytes: a file is refused with a reason or taken whole, never a crash, and
// what it takes saves, loads back and saves again to the same bytes. Besides libFuzzer's byte-level
// changes, a JSON-aware mutator changes what a project file is made of: a value's kind (number, text,
// list, object, null), its size (the edges of 16-, 32- and 64-bit fields, fractions, 1e308, counts
// far beyond the file), whole items copied or dropped, keys renamed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/HostCore.h"
#include "host/core/project/Project.h"
#include "tests/fuzz/support/FuzzCheck.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize) __attribute__((weak));

namespace {

// Every value of the document, for picking one.
void Collect(nlohmann::json& j, std::vector<nlohmann::json*>& all) {
  all.push_back(&j);
  if (j.is_object() || j.is_array())
    for (auto& child : j)
      Collect(child, all);
}

nlohmann::json Replacement(std::mt19937& random, const nlohmann::json& old) {
  static const nlohmann::json edges[] = {
      -1, 0, 1, 32767, 32768, -32769, 65535, 70000, 2147483647, 2147483648LL, -2147483649LL, 4000000000LL,
      5000000000LL, 9007199254740992LL, 9223372036854775807LL, 18446744073709551615ULL, 1.5, -0.0, 1e308,
      -1e308, 1e15, 1e16, "", "x", "00000000-0000-0000-0000-000000000000", "0F0E0D0C-0B0A-0908-0706-050403020100",
      true, nullptr, nlohmann::json::array(), nlohmann::json::object()};
  switch (random() % 4) {
    case 0:
      return edges[random() % (sizeof edges / sizeof edges[0])];
    case 1:  // the same number, one kind over
      if (old.is_number_integer()) return old.get<double>() + 0.5;
      if (old.is_number()) {
        // Only a product that an integer holds: converting any other is undefined.
        const double scaled = old.get<double>() * 1000;
        return std::fabs(scaled) < 9.2e18 ? nlohmann::json(static_cast<int64_t>(scaled)) : nlohmann::json(scaled);
      }
      return old.is_string() ? nlohmann::json(old.get<std::string>().size()) : nlohmann::json(old.dump());
    case 2:  // wrapped
      return nlohmann::json::array({old});
    default:  // a text of the value
      return old.dump();
  }
}

// Changes one value of a document; false when the bytes are no JSON object to work on.
bool MutateJson(std::string& text, unsigned seed) {
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object())
    return false;
  std::mt19937 random(seed);
  std::vector<nlohmann::json*> all;
  Collect(document, all);
  nlohmann::json& target = *all[random() % all.size()];
  switch (random() % 4) {
    case 0:
    case 1:
      target = Replacement(random, target);
      break;
    case 2:  // a list item copied or dropped
      if (target.is_array() && !target.empty()) {
        std::size_t at = random() % target.size();
        if (random() % 2)
          target.push_back(target[at]);
        else
          target.erase(at);
      } else {
        target = Replacement(random, target);
      }
      break;
    default:  // a key renamed or dropped
      if (target.is_object() && !target.empty()) {
        auto it = target.begin();
        std::advance(it, static_cast<long>(random() % target.size()));
        std::string key = it.key();
        nlohmann::json value = *it;
        target.erase(key);
        if (random() % 2)
          target[key + "x"] = std::move(value);
      } else {
        target = Replacement(random, target);
      }
      break;
  }
  text = document.dump(random() % 2 ? 2 : -1);
  return true;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (seed % 4 != 0 && MutateJson(text, seed) && text.size() <= maxSize) {
    std::memcpy(data, text.data(), text.size());
    return text.size();
  }
  return LLVMFuzzerMutate != nullptr ? LLVMFuzzerMutate(data, size, maxSize) : size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HostCore::ResetSession();
  std::string error;
  if (!HostCore::LoadProject(std::string(reinterpret_cast<const char*>(data), size), error)) {
    SELVO_FUZZ_CHECK(!error.empty(), "a refusal without a reason");
    return 0;
  }
  const std::string first = HostCore::SaveProject();
  const bool loadsBack = HostCore::LoadProject(first, error);
  if (!loadsBack)
    std::fprintf(stderr, "%s\n", error.c_str());
  SELVO_FUZZ_CHECK(loadsBack, "a project the host saved does not load back");
  SELVO_FUZZ_CHECK(HostCore::SaveProject() == first, "load then save does not give the same bytes");
  return 0;
}
