#include "takeoff/exchange/XmlFile.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/addon/ZR_Language.h"
#include "host/gsroot/CodePage.h"
#include "host/io/File.h"
#include "host/io/Location.h"
#include "takeoff/database/NameDialogs.h"
#include "takeoff/database/PriceList.h"

namespace {

enum class Encoding { Utf8, CodePage, Latin9 };

bool SameNoCase(std::string_view a, const char* b) {
  return ZR_String::EqualNoCase(std::string(a).c_str(), b);
}

// The encoding named by the declaration at the start of the text; UTF-8 without one.
Encoding DeclaredEncoding(std::string_view text) {
  if (text.substr(0, 5) != "<?xml")
    return Encoding::Utf8;
  const std::size_t end = text.find("?>");
  const std::string_view declaration = text.substr(0, end);
  const std::size_t at = declaration.find("encoding");
  if (at == std::string_view::npos)
    return Encoding::Utf8;
  std::size_t p = declaration.find_first_of("\"'", at);
  if (p == std::string_view::npos)
    return Encoding::Utf8;
  const char quote = declaration[p++];
  const std::size_t close = declaration.find(quote, p);
  if (close == std::string_view::npos)
    return Encoding::Utf8;
  const std::string_view name = declaration.substr(p, close - p);
  for (const char* same : {"windows-1252", "cp1252", "iso-8859-1", "iso8859-1", "latin1", "latin-1", "us-ascii",
                           "ascii"})
    if (SameNoCase(name, same))
      return Encoding::CodePage;
  if (SameNoCase(name, "iso-8859-15") || SameNoCase(name, "iso8859-15") || SameNoCase(name, "latin-9"))
    return Encoding::Latin9;
  return Encoding::Utf8;
}

// Characters the code page lacks, counted while a text is converted.
thread_local int32_t* unmappedCounter = nullptr;

char CodePageChar(char32_t u) {
  unsigned char c = '?';
  if (u <= 0xFFFF && CodePage::FromUnicode(static_cast<char16_t>(u), c) && c != 0)
    return static_cast<char>(c);
  if (unmappedCounter != nullptr)
    ++*unmappedCounter;
  return '?';
}

// UTF-16 text (after its byte-order mark, if any) in the code page; the declaration that names UTF-16
// is kept, the reader does not read it. Stops at a zero character, as an 8-bit text stops at a zero byte.
std::string DecodeUtf16(const unsigned char* bytes, std::size_t length, bool bigEndian) {
  std::string out;
  out.reserve(length / 2);
  for (std::size_t i = 0; i + 1 < length; i += 2) {
    char32_t u = bigEndian ? (bytes[i] << 8 | bytes[i + 1]) : (bytes[i + 1] << 8 | bytes[i]);
    if (u == 0)
      break;
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < length) {
      const char32_t low = bigEndian ? (bytes[i + 2] << 8 | bytes[i + 3]) : (bytes[i + 3] << 8 | bytes[i + 2]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    out += CodePageChar(u);
  }
  return out;
}

// False when the bytes are not well-formed UTF-8.
bool DecodeUtf8(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    const auto b = static_cast<unsigned char>(in[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    int extra = 0;
    char32_t u = 0;
    if ((b & 0xE0) == 0xC0) {
      extra = 1;
      u = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      u = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      u = b & 0x07;
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(extra) >= in.size())
      return false;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(in[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80)
        return false;
      u = (u << 6) | (c & 0x3F);
    }
    // Overlong forms and values outside Unicode are not UTF-8.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (u < kLeast[extra] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
      return false;
    out += CodePageChar(u);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

}  // namespace

std::string XmlBytesToCodePage(const char* bytes, std::size_t length, int32_t* unmapped) {
  int32_t count = 0;
  unmappedCounter = &count;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes != nullptr ? bytes : "");
  if (bytes == nullptr)
    length = 0;
  std::string out;
  // A byte-order mark, or the start of a declaration, tells UTF-16 and its byte order.
  if (length >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)))
    out = DecodeUtf16(b + 2, length - 2, b[0] == 0xFE);
  else if (length >= 4 && b[0] == '<' && b[1] == 0 && b[2] == '?' && b[3] == 0)
    out = DecodeUtf16(b, length, false);
  else if (length >= 4 && b[0] == 0 && b[1] == '<' && b[2] == 0 && b[3] == '?')
    out = DecodeUtf16(b, length, true);
  else
    out = XmlTextToCodePage(bytes);
  unmappedCounter = nullptr;
  if (unmapped != nullptr)
    *unmapped = count;
  return out;
}

std::string XmlTextToCodePage(const char* text) {
  std::string_view in(text != nullptr ? text : "");
  bool bom = false;
  if (in.size() >= 3 && in.substr(0, 3) == "\xEF\xBB\xBF") {
    in.remove_prefix(3);
    bom = true;
  }
  const Encoding encoding = bom ? Encoding::Utf8 : DeclaredEncoding(in);
  if (encoding == Encoding::Utf8) {
    std::string out;
    if (DecodeUtf8(in, out))
      return out;
    return std::string(in);
  }
  std::string out(in);
  if (encoding == Encoding::Latin9) {
    static constexpr char32_t kLatin9[][2] = {{0xA4, 0x20AC}, {0xA6, 0x160}, {0xA8, 0x161}, {0xB4, 0x17D},
                                              {0xB8, 0x17E},  {0xBC, 0x152}, {0xBD, 0x153}, {0xBE, 0x178}};
    for (char& c : out)
      for (const auto& pair : kLatin9)
        if (static_cast<unsigned char>(c) == pair[0]) {
          c = CodePageChar(pair[1]);
          break;
        }
  }
  return out;
}

bool ReadWholeFile(const ZR_String& path, GSHandle& handle) {
  handle = nullptr;
  IO::File file(IO::Location(path.GetText()), IO::File::Fail);
  if (file.GetStatus() != NoError || file.Open(IO::File::ReadMode) != NoError)
    return false;
  uint64_t length = 0;
  if (file.GetDataLength(length) != NoError || length >= INT32_MAX) {
    file.Close();
    return false;
  }
  handle = BMAllocateHandle(static_cast<GSSize>(length + 1), ALLCLEAR, 0);
  if (handle == nullptr) {
    file.Close();
    return false;
  }
  uint64_t read = 0;
  if (length > 0 && (file.Read(*handle, length, &read) != NoError || read != length)) {
    file.Close();
    BMKillHandle(&handle);
    return false;
  }
  file.Close();
  (*handle)[length] = '\0';
  return true;
}

bool CPriceList::LoadXMLFile() {
  xmlRoot = ZR_XML_Node();
  if (ZR_LanguageOffset != 0)
    return false;
  GSHandle handle = nullptr;
  if (!ReadWholeFile(name, handle))
    return false;
  int32_t unmappedText = 0;
  const std::string text =
      XmlBytesToCodePage(*handle, static_cast<std::size_t>(BMGetHandleSize(handle)) - 1, &unmappedText);
  BMKillHandle(&handle);
  // A document the reader stops in (an end tag that closes nothing, anything after the root, nesting
  // too deep, a file cut short before its root closes) is refused whole: importing the part read so far
  // would pass a broken file off as a list.
  int32_t unmappedReferences = 0;
  if (ZR_XML_BuildTree(xmlRoot, text.c_str(), &unmappedReferences) != ZR_XML_Complete) {
    xmlRoot = ZR_XML_Node();
    return false;
  }
  unmappedCharacters = unmappedText + unmappedReferences;
  return true;
}

bool ChooseImportPriceColumn(const ZR_List<ZR_String>& names, int32_t& index) {
  index = 0;
  if (names.GetCount() < 2)
    return true;
  PriceChoiceData choice;
  if (ChoosePriceDialog(choice, names) != 1)
    return false;
  index = choice.chosen;
  return true;
}
