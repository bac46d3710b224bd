// The element settings dialog with the add-ons' pages. The scripted user opens it with
//   settings TYPE [VARIATION]    the tool defaults of the element type (variation: four characters or a number)
//   settings selected            the selected elements (the first one is the edited element)
// and takes its steps in the lines that follow:
//   dialog settings STEPS...     the dialog's steps (click 1 OK, click 2 Cancel, tab 3 N, page RES STEP ...)
//   dialog settings field NAME VALUE   the host's own settings change a field of the edited element (VALUE
//                                as in project.json), and every attached observer is told
// OK gives the user data to the tool defaults, or to every selected element of the edited element's type,
// in one undoable step; Cancel gives nothing.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/api/APIErrors.h"
#include "host/api/APIToolSettings.h"
#include "host/core/attributes/Attributes.h"
#include "host/core/addons/Addons.h"
#include "host/core/elements/ElementDatabase.h"
#include "host/core/HostCore.h"
#include "host/core/project/ProjectReader.h"
#include "host/core/script/Script.h"
#include "host/dg/DGHost.h"
#include "host/dg/DGTabPages.h"
#include "host/gsroot/MemoryManager.h"
#include "host/core/project/ElementsJson.h"

// What the dialog holds while it is open: the edited element and its user data as the dialog's OK will
// give them, and who listens to changes of the element.
struct API_ToolUIData {
  // Starts as the tool defaults' record or the first selected element. ChangeField replaces it and
  // GetElement hands out copies; Apply reads only its type and variation.
  API_Element element;
  // No value means that there is no user data. Applied in that state, OK also clears what the
  // defaults or the target elements held.
  std::optional<HostCore::StoredUserData> userData;
  struct Observer {
    APIToolDataObserverProc proc;
    // The observer's identity: attaching, detaching and the check in NotifyObservers compare this
    // pointer and not the procedure.
    void* observer;
    int32_t addon;
  };
  std::vector<Observer> observers;
};

namespace HostCore {

namespace {

// The host's own resource number for its settings dialog, as the script and the journal name it.
constexpr int16_t SettingsDialogResource = 9100;
// Must stay the number of the tab control item in SettingsDefinition, since the panels' create
// handlers receive it as the place for their pages.
constexpr int16_t SettingsTabControl = 3;

// One panel of one tool. PlaySettings shows it when type and variation both equal those of the
// edited element, and finds its handlers by add-on and reference number.
struct PanelRegistration {
  int32_t addon = -1;
  int32_t refCon = 0;
  int32_t typeID = 0;
  int32_t variationID = 0;
  int16_t pageResID = 0;
};
struct PanelHandlers {
  APIPanelCreateProc create = nullptr;
  APIPanelDestroyProc destroy = nullptr;
};

// Registrations and handlers arrive in separate requests and are joined only when a dialog opens,
// so either may come first.
struct PanelState {
  std::vector<PanelRegistration> panels;
  std::map<std::pair<int32_t, int32_t>, PanelHandlers> handlers;  // by add-on and reference number
  // Not owned: PlaySettings owns each object and takes its pointer out of here before the object
  // is freed.
  std::vector<API_ToolUIData*> live;  // data objects of open settings dialogs
};

PanelState& State() {
  static PanelState state;
  return state;
}

const bool resetRegistered = (RegisterSessionReset([] { State() = PanelState{}; }), true);

// Add-ons hand the data pointer back in their requests. It is looked up by address and not
// dereferenced, so a pointer kept after its dialog closed is refused with APIERR_BADPARS as long
// as no open dialog's data has that address.
bool Live(const API_ToolUIData* data) {
  return data != nullptr && std::find(State().live.begin(), State().live.end(), data) != State().live.end();
}

[[noreturn]] void Stop(int32_t line, const std::string& why) {
  throw ScriptStop("line " + std::to_string(line) + ": " + why);
}

// Gives the four bytes as characters, highest first: 0x41424344 becomes "ABCD". Zero is written
// "0", as four zero bytes would put null characters into the journal.
std::string VariationText(int32_t variation) {
  if (variation == 0)
    return "0";
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8)
    text.push_back(static_cast<char>((variation >> shift) & 0xFF));
  return text;
}

// A word of four characters that are not all digits is packed with its first character in the
// highest byte, so "ABCD" gives 0x41424344, the reverse of VariationText. Four digits such as
// "1234" are the number 1234, and "-123" counts as a code because of its sign. PlaySettings reads
// the element type with this too.
int32_t ParseVariation(const ScriptLine& line, const std::string& word) {
  if (word.size() == 4 && !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    int32_t code = 0;
    for (char c : word)
      code = (code << 8) | static_cast<unsigned char>(c);
    return code;
  }
  try {
    std::size_t used = 0;
    const int32_t n = std::stoi(word, &used);
    // stoi stops at the first character it cannot use: for "12x" it answers 12 with 2 of 3
    // characters used, which is no number here. Words it throws on, having no digits or being out
    // of range, end in the same Stop.
    if (used == word.size())
      return n;
  } catch (const std::exception&) {
  }
  Stop(line.number, "\"" + word + "\" is neither a number nor a four-character variation");
}

// What the host's settings dialog is: OK, Cancel and the tab control the pages go on.
DGHost::DialogDefinition SettingsDefinition() {
  DGHost::DialogDefinition d;
  d.kind = DGHost::DialogKind::Modal;
  d.width = 460;
  d.height = 260;
  d.title = "Settings";
  auto item = [&](int16_t number, DGHost::ItemKind kind, int16_t x, int16_t y, int16_t w, int16_t h, const char* text) {
    DGHost::ItemDefinition i;
    i.number = number;
    i.kind = kind;
    i.x = x;
    i.y = y;
    i.width = w;
    i.height = h;
    i.text = text;
    d.items.push_back(i);
  };
  item(1, DGHost::ItemKind::Button, 370, 228, 80, 26, "OK");
  item(2, DGHost::ItemKind::Button, 280, 228, 80, 26, "Cancel");
  item(3, DGHost::ItemKind::TabControl, 0, 0, 460, 220, "");
  return d;
}

// Answers the item number for a click on OK or Cancel and 0 for everything else.
int16_t SettingsCallback(int16_t message, int16_t, int16_t item, DGUserData, DGMessageData) {
  if (message == DG_MSG_CLICK && (item == DG_OK || item == DG_CANCEL))
    return item;
  return 0;
}

// The observers attached when the element changed, each called as its add-on's.
void NotifyObservers(API_ToolUIData& data) {
  // Works on a copy because an observer may attach or detach others while it is called, which
  // would invalidate iterators into the list. Observers attached meanwhile first hear of the next
  // change.
  const std::vector<API_ToolUIData::Observer> observers = data.observers;
  for (const auto& o : observers) {
    // Asked again before each call: one detached by an earlier observer in this round must not be
    // called, as its object may be gone.
    const bool stillAttached = std::any_of(data.observers.begin(), data.observers.end(),
                                           [&](const auto& a) { return a.observer == o.observer; });
    if (!stillAttached)
      continue;
    std::optional<AddonCall> call;
    if (o.addon >= 0)
      call.emplace(o.addon);
    o.proc(o.observer);
  }
}

// Takes the words "settings field NAME VALUE", hence four of them. The value is parsed as JSON and
// wrapped in an object with that single field, so the project reader's own rules decide whether
// the name and value fit.
void ChangeField(API_ToolUIData& data, const ScriptLine& answer, const std::vector<std::string>& w) {
  if (w.size() != 4)
    Stop(answer.number, "dialog settings field NAME VALUE");
  JsonValue value;
  if (!JsonValue::Parse(w[3], value))
    Stop(answer.number, "\"" + w[3] + "\" is not a value");
  JsonValue patch = JsonValue::EmptyObject();
  patch.Set(w[2], std::move(value));
  // The patch goes into a copy, so a refused field leaves the edited element as it was and no
  // observer is told.
  API_Element changed = data.element;
  try {
    ElementFields::FromJson(ProjectValue(patch, "field"), changed);
  } catch (const ProjectRefusal& refusal) {
    Stop(answer.number, refusal.what());
  }
  data.element = changed;
  Journal("settings field " + w[2] + " = " + w[3]);
  NotifyObservers(data);
}

// OK: the user data reaches the defaults or the selected elements of the edited type.
void Apply(const API_ToolUIData& data, bool defaults, const std::vector<API_Guid>& targets) {
  ElementDatabase& db = ElementDatabase::Instance();
  if (defaults) {
    // The defaults are changed in place and outside any undo step opened here; only the elements
    // below go through one.
    StoredElement& stored = db.Defaults(data.element.header.typeID, data.element.header.variationID);
    stored.userData = data.userData;
    Journal("settings applied to the defaults of type " + std::to_string(data.element.header.typeID));
    return;
  }
  // Opens a step only when none is open and closes only the one it opened, so a surrounding step
  // keeps its extent and the elements still change together.
  const bool ownStep = !db.StepOpen() && db.OpenStep("Settings") == NoError;
  int32_t count = 0;
  for (const API_Guid& guid : targets) {
    const auto ref = db.FindGuid(guid);
    const StoredElement* element = ref ? db.Find(*ref) : nullptr;
    // A target may have vanished since the dialog opened, for instance through an add-on's
    // handler. It is skipped and not counted.
    if (element == nullptr)
      continue;
    // Starts from the element as it is now and replaces only the user data, so the rest of each
    // target's record is kept.
    StoredElement next = *element;
    next.userData = data.userData;
    db.Put(*ref, std::move(next), 0);
    ++count;
  }
  if (ownStep)
    db.CloseStep();
  Journal("settings applied to " + std::to_string(count) + " elements");
}

// Runs one dialog from opening to closing: picks the edited element and the targets, builds the
// dialog, lets the panels create their pages, plays the script's answers, destroys the pages,
// closes the dialog and then applies or drops the user data.
void PlaySettings(const ScriptLine& line) {
  ElementDatabase& db = ElementDatabase::Instance();
  // Ends a step left open by earlier actions, so that these settings do not become part of it.
  db.CloseAnyStep();
  const auto& a = line.args;
  if (a.empty() || a.size() > 2)
    Stop(line.number, "settings needs a type [and a variation] or \"selected\"");
  auto data = std::make_unique<API_ToolUIData>();
  std::memset(static_cast<void*>(&data->element), 0, sizeof data->element);
  const bool defaults = a[0] != "selected";
  std::vector<API_Guid> targets;
  if (defaults) {
    const int32_t type = ParseVariation(line, a[0]);
    // Also refuses a four-character word, which ParseVariation has turned into a number far beyond
    // the last type.
    if (type < 1 || type > APIElem::Last)
      Stop(line.number, "no element type " + a[0]);
    const int32_t variation = a.size() > 1 ? ParseVariation(line, a[1]) : 0;
    const StoredElement& stored = db.Defaults(type, variation);
    data->element = stored.record;
    data->userData = stored.userData;
  } else {
    if (a.size() != 1)
      Stop(line.number, "settings selected takes nothing more");
    const StoredElement* first = nullptr;
    // The first selected element that can be found sets the type, and only elements of that type
    // become targets. With selected types 1, 2, 1 the first is edited and two are targets.
    for (const API_Neig& neig : db.Selection()) {
      const auto ref = db.FindGuid(neig.guid);
      const StoredElement* element = ref ? db.Find(*ref) : nullptr;
      if (element == nullptr)
        continue;
      if (first == nullptr)
        first = element;
      if (element->record.header.typeID == first->record.header.typeID)
        targets.push_back(element->record.header.guid);
    }
    if (first == nullptr)
      Stop(line.number, "nothing is selected to open the settings of");
    data->element = first->record;
    data->userData = first->userData;
  }
  // Fixed at opening: creating and destroying pages match panels against the same pair.
  const int32_t type = data->element.header.typeID;
  const int32_t variation = data->element.header.variationID;
  Journal("settings of type " + std::to_string(type) + " variation " + VariationText(variation) +
          (defaults ? " (defaults)" : " (" + std::to_string(targets.size()) + " selected)"));

  const int16_t dialId = DGHost::BuildDialog(SettingsDefinition(), SettingsDialogResource, &SettingsCallback, 0);
  if (dialId == 0)
    Stop(line.number, "the settings dialog cannot be built");
  // Must come before the create handlers run, since they may already ask for the element or user
  // data, and those requests refuse data that is not listed.
  State().live.push_back(data.get());
  // Takes the pointer off the list on each way out, also when Stop throws. It is declared after
  // the data's owner and so destroyed before it, which means the list does not outlive the object.
  struct LiveGuard {
    API_ToolUIData* data;
    ~LiveGuard() { std::erase(State().live, data); }
  } guard{data.get()};

  // Each panel of the tool makes its page; those that refuse show none.
  std::vector<std::pair<int32_t, PanelHandlers>> created;
  // A copy, because a create handler may register further panels and so move the vector's storage
  // during the loop.
  const std::vector<PanelRegistration> panels = State().panels;
  for (const PanelRegistration& panel : panels) {
    if (panel.typeID != type || panel.variationID != variation)
      continue;
    auto handlers = State().handlers.find({panel.addon, panel.refCon});
    if (handlers == State().handlers.end() || handlers->second.create == nullptr) {
      Journal("settings panel " + std::to_string(panel.refCon) + " has no handlers");
      continue;
    }
    // Copied before the call, so that installing new handlers during create does not change which
    // destroy handler belongs to this page.
    const PanelHandlers h = handlers->second;
    API_TabControlRef tab{dialId, SettingsTabControl};
    void* page = nullptr;
    GSErrCode err = NoError;
    {
      // The inner block ends the add-on's call before the host journals the answer.
      AddonCall call(panel.addon);
      err = h.create(panel.refCon, &tab, data.get(), &page);
    }
    Journal("settings panel " + std::to_string(panel.refCon) + " create answered " + std::to_string(err));
    // A panel that answered an error has no page to take down, so its destroy handler is not
    // called.
    if (err == NoError)
      created.emplace_back(panel.refCon, h);
  }
  // Runs on the normal way out as well as after an exception, each time while the dialog data is
  // still listed as live, so destroy handlers can read or set the user data.
  auto destroyPages = [&] {
    for (const auto& [refCon, h] : created) {
      if (h.destroy == nullptr)
        continue;
      int32_t addon = -1;
      for (const PanelRegistration& panel : State().panels)
        if (panel.refCon == refCon && panel.typeID == type && panel.variationID == variation)
          addon = panel.addon;
      std::optional<AddonCall> call;
      if (addon >= 0)
        call.emplace(addon);
      h.destroy(refCon);
    }
    created.clear();
  };

  // The item that closes the dialog; 0 as long as it stays open.
  int16_t closing = 0;
  try {
    DGHost::ShowDialog(dialId);
    // The dialog can also disappear without a closing item, for instance when a step or handler
    // ends it, and then no more answers are taken.
    while (closing == 0 && DGHost::FindDialog(dialId).has_value()) {
      const ScriptLine answer = TakeScriptAnswer("dialog", "dialog settings");
      const auto& w = answer.args;
      if (w.empty() || w[0] != "settings")
        Stop(answer.number, "the settings dialog is open (dialog settings ...)");
      if (w.size() >= 2 && w[1] == "field") {
        ChangeField(*data, answer, w);
        continue;
      }
      // OK and Cancel close the dialog only after the pages are gone, as the pages' owners expect to
      // destroy them while the dialog still stands.
      std::vector<std::string> steps(w.begin(), w.end());
      // Only the plain line "dialog settings click 1" or "click 2" is held back here. The click is
      // noted in closing and made after the pages are destroyed. Longer step lists go straight to
      // PerformSteps.
      if (steps.size() == 3 && steps[1] == "click" && (steps[2] == "1" || steps[2] == "2")) {
        closing = steps[2] == "1" ? DG_OK : DG_CANCEL;
        DGHost::JournalDialog(dialId, "shows before its pages go");
        break;
      }
      // Starts at word 1, as word 0 is the dialog's name "settings".
      closing = DGHost::PerformSteps(dialId, steps, 1, answer.number);
    }
  } catch (...) {
    // The same order as in a normal closing: pages first, then the dialog. The exception goes on
    // afterwards, so the script still stops with its own reason.
    destroyPages();
    DGAbortModalDialog(dialId);
    throw;
  }
  destroyPages();
  // Still standing after a held-back click, which is now really made. If PerformSteps already
  // closed the dialog, closing keeps that answer.
  if (DGHost::FindDialog(dialId).has_value()) {
    const std::vector<std::string> close = {"settings", "click", std::to_string(closing == 0 ? DG_CANCEL : closing)};
    // The dialog's own answer replaces the noted one, so it decides below whether anything is
    // applied.
    closing = DGHost::PerformSteps(dialId, close, 1, line.number);
  }
  if (closing == DG_OK)
    Apply(*data, defaults, targets);
  else
    Journal("settings cancelled");
}

// Registering the same panel for the same tool again is ignored.
GSErrCode RegisterPanel(void* par1, void*) {
  const auto* reg = static_cast<const API_SettingsPanelReg*>(par1);
  if (reg == nullptr || reg->typeID < 1 || reg->typeID > APIElem::Last)
    return APIERR_BADPARS;
  const int32_t addon = CallingAddon();
  // The page resource is not compared: a repeat that differs only there answers NoError and the
  // first resource number stays.
  for (const auto& p : State().panels)
    if (p.addon == addon && p.refCon == reg->refCon && p.typeID == reg->typeID && p.variationID == reg->variationID)
      return NoError;
  State().panels.push_back(PanelRegistration{addon, reg->refCon, reg->typeID, reg->variationID, reg->pageResID});
  Journal("settings panel " + std::to_string(reg->refCon) + " registered for type " + std::to_string(reg->typeID) +
          " variation " + VariationText(reg->variationID));
  return NoError;
}

// Both handlers are required. They are stored for the calling add-on, so two add-ons may use the
// same reference number, and installing again replaces the pair for dialogs opened later.
GSErrCode InstallHandlers(void* par1, void*) {
  const auto* h = static_cast<const API_SettingsPanelHandlers*>(par1);
  if (h == nullptr || h->create == nullptr || h->destroy == nullptr)
    return APIERR_BADPARS;
  State().handlers[{CallingAddon(), h->refCon}] = PanelHandlers{h->create, h->destroy};
  Journal("settings panel " + std::to_string(h->refCon) + " handlers installed");
  return NoError;
}

// Copies the dialog's user data into the caller's record. The record is cleared first, so with no
// user data the caller gets NoError and an empty record.
GSErrCode GetUserData(void* par1, void* par2) {
  auto* data = static_cast<API_ToolUIData*>(par1);
  auto* userData = static_cast<API_ElementUserData*>(par2);
  if (!Live(data) || userData == nullptr)
    return APIERR_BADPARS;
  *userData = API_ElementUserData{};
  if (!data->userData)
    return NoError;
  const StoredUserData& stored = *data->userData;
  // Each call allocates a new handle that the dialog does not keep, so changes to it reach the
  // dialog only through SetUserData. The fields are filled after this succeeded; on APIERR_MEMFULL
  // the record stays cleared.
  GSHandle block = BMAllocateHandle(static_cast<GSSize>(stored.block.size()), ALLCLEAR, 0);
  if (block == nullptr)
    return APIERR_MEMFULL;
  if (!stored.block.empty())
    std::memcpy(*block, stored.block.data(), stored.block.size());
  userData->dataVersion = stored.version;
  userData->platformSign = stored.platformSign;
  userData->flags = stored.flags;
  userData->dataHdl = block;
  return NoError;
}

// Changes only the dialog's copy. Elements and defaults get it when OK runs Apply, and after
// Cancel it is dropped. A null record removes the user data.
GSErrCode SetUserData(void* par1, void* par2) {
  auto* data = static_cast<API_ToolUIData*>(par1);
  const auto* userData = static_cast<const API_ElementUserData*>(par2);
  if (!Live(data))
    return APIERR_BADPARS;
  if (userData == nullptr) {
    data->userData.reset();
    Journal("settings user data removed");
    return NoError;
  }
  StoredUserData stored;
  stored.version = userData->dataVersion;
  stored.platformSign = userData->platformSign;
  stored.flags = userData->flags;
  // The bytes are copied out and the handle is neither kept nor freed here. Without a handle the
  // user data still exists, with a version and an empty block.
  if (userData->dataHdl != nullptr && *userData->dataHdl != nullptr)
    stored.block.assign(*userData->dataHdl, static_cast<std::size_t>(BMGetHandleSize(userData->dataHdl)));
  Journal("settings user data set: " + std::to_string(stored.block.size()) + " bytes");
  data->userData = std::move(stored);
  return NoError;
}

// Hands out a copy that includes the fields changed so far, which is how an observer learns the
// new values after its call.
GSErrCode GetElement(void* par1, void* par2) {
  auto* data = static_cast<API_ToolUIData*>(par1);
  auto* element = static_cast<API_Element*>(par2);
  if (!Live(data) || element == nullptr)
    return APIERR_BADPARS;
  *element = data->element;
  return NoError;
}

GSErrCode AttachObserver(void* par1, void* par2) {
  auto* data = static_cast<API_ToolUIData*>(par1);
  const auto* o = static_cast<const API_ToolDataObserver*>(par2);
  if (!Live(data) || o == nullptr || o->proc == nullptr || o->observer == nullptr)
    return APIERR_BADPARS;
  // An observer already attached is left as it is, even if the request brings another procedure;
  // it has to be detached first to change that.
  for (const auto& attached : data->observers)
    if (attached.observer == o->observer)
      return NoError;
  data->observers.push_back(API_ToolUIData::Observer{o->proc, o->observer, CallingAddon()});
  return NoError;
}

// Here the second parameter is the observer pointer itself, not a record as in AttachObserver.
// Detaching one that is not attached also answers NoError.
GSErrCode DetachObserver(void* par1, void* par2) {
  auto* data = static_cast<API_ToolUIData*>(par1);
  if (!Live(data))
    return APIERR_BADPARS;
  std::erase_if(data->observers, [&](const auto& o) { return o.observer == par2; });
  return NoError;
}

GSErrCode AddonTest(void* par1, void*) {
  const auto* name = static_cast<const char*>(par1);
  if (name == nullptr)
    return APIERR_BADPARS;
  return FindAddonByName(name) >= 0 ? NoError : APIERR_BADID;
}

// Answers the number of skins of a composite, which equals the number of records CompositeSkins
// puts into its handle.
GSErrCode CompositeSkinCount(void* par1, void* par2) {
  const auto* index = static_cast<const int16_t*>(par1);
  auto* count = static_cast<int32_t*>(par2);
  if (index == nullptr || count == nullptr)
    return APIERR_BADPARS;
  const auto entry = GetAttributeEntry(API_CompWallID, *index);
  if (!entry)
    return APIERR_BADID;
  *count = static_cast<int32_t>(entry->skins.size());
  return NoError;
}

// Gives the caller a new handle with one record per skin, in the attribute's order. Three skins
// give a block of three API_CWallComponent records, and the handle's size tells their number.
GSErrCode CompositeSkins(void* par1, void* par2) {
  const auto* index = static_cast<const int16_t*>(par1);
  auto* handle = static_cast<GSHandle*>(par2);
  if (index == nullptr || handle == nullptr)
    return APIERR_BADPARS;
  const auto entry = GetAttributeEntry(API_CompWallID, *index);
  if (!entry)
    return APIERR_BADID;
  *handle = BMAllocateHandle(static_cast<GSSize>(entry->skins.size() * sizeof(API_CWallComponent)), ALLCLEAR, 0);
  if (*handle == nullptr)
    return APIERR_MEMFULL;
  auto* records = reinterpret_cast<API_CWallComponent*>(**handle);
  // Only fill and thickness are set; the other fields stay zero from ALLCLEAR.
  for (std::size_t k = 0; k < entry->skins.size(); ++k) {
    records[k].fillPat = entry->skins[k].fill;
    records[k].fillThick = entry->skins[k].thickness;
  }
  return NoError;
}

// Initialising this constant performs the registrations at program start, before any script line
// can ask for them; the returned value only serves the initialisation.
const bool actionRegistered = [] {
  RegisterScriptAction("settings", &PlaySettings);
  using HostOps::FourCC;
  RegisterRequest(RequestKind::Interface, FourCC("PREG"), RegisterPanel);
  RegisterRequest(RequestKind::Interface, FourCC("PHDL"), InstallHandlers);
  RegisterRequest(RequestKind::Interface, FourCC("TDGU"), GetUserData);
  RegisterRequest(RequestKind::Interface, FourCC("TDSU"), SetUserData);
  RegisterRequest(RequestKind::Interface, FourCC("TDGE"), GetElement);
  RegisterRequest(RequestKind::Interface, FourCC("TDAO"), AttachObserver);
  RegisterRequest(RequestKind::Interface, FourCC("TDDO"), DetachObserver);
  RegisterRequest(RequestKind::Interface, FourCC("ADDT"), AddonTest);
  RegisterRequest(RequestKind::Interface, FourCC("CSKC"), CompositeSkinCount);
  RegisterRequest(RequestKind::Interface, FourCC("CSKN"), CompositeSkins);
  return true;
}();

}  // namespace

}  // namespace HostCore

