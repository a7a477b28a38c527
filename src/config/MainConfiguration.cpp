/*
 * Loads and saves the main Config.ini by walking the rows of OptionBindings(), so an option's key,
 * default and write rule come from its row. Loading fills the configuration and copies the
 * forbidden lists into Forbidden; saving writes back only the rows that IsWritten selects.
 * ConfigurationUnreadable, set at load, blocks every later save of those settings. The language
 * check keeps its cached answers in the configuration itself.
 */
#include "config/MainConfiguration.h"

#include "config/ConfigDocument.h"
#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"
#include "platform/Console.h"

namespace zv {
namespace {

constexpr wchar_t kConfigurationSection[] = L"Configuration";

// --- saving ---

struct SaveInput {
  const TMainSettings& settings;
  const TProgramState& state;
  const TWindowPlacement& placement;
};

// An option nobody marked stays out of the file and so keeps following its default. A rule not
// handled here ends at the last line and writes nothing.
bool IsWritten(const OptionBinding& row, const SaveInput& in) {
  switch (row.write) {
    case OptionWrite::kNever:
      return false;
    case OptionWrite::kWhenMarked:
      return in.settings.ChangedOptions[row.changed];
    case OptionWrite::kForbiddenMask:
      return in.state.ForbiddenEdited && !in.state.ForbiddenActionsOverridden;
    case OptionWrite::kForbiddenSections:
      return in.state.ForbiddenEdited && !in.state.ForbiddenSectionsOverridden;
    case OptionWrite::kAlways:
    case OptionWrite::kWindowPlacement:
      return true;
  }
  return false;
}

// The forbidden lists are written as the Options page left them in
// Forbidden, not as they were read.
std::wstring TextToWrite(const OptionBinding& row, const SaveInput& in) {
  switch (row.write) {
    case OptionWrite::kForbiddenMask: {
      // A mask of 0 becomes empty text, which makes SaveMainConfiguration delete the key instead
      // of writing 0.
      const uint8_t mask = in.settings.Forbidden.GetActions();
      return mask == 0 ? std::wstring() : IntToStr(mask);
    }
    case OptionWrite::kForbiddenSections:
      return in.settings.Forbidden.GetSectionsText();
    case OptionWrite::kWindowPlacement:
      return GUIRectangleToSave(in.placement, in.state);
    default:
      return OptionText(row, in.settings.Configuration);
  }
}

// One optional sign and then a digit is enough: 50 and -1x pass, while an empty text, a lone + and
// "all" do not.
bool StartsWithNumber(std::wstring_view text) {
  if (!text.empty() && (text[0] == L'-' || text[0] == L'+')) text.remove_prefix(1);
  return !text.empty() && text[0] >= L'0' && text[0] <= L'9';
}

// A journal size that is no number keeps the default, where the rule for
// numbers would give 0 and turn the journal off unnoticed.
void KeepJournalSizeANumber(TXIniDocument& doc, TMainConfiguration& config) {
  const OptionBinding& row = Binding(Option::kJournalKeep);
  std::wstring text;
  // Needs [Configuration] still selected, and has to run after the option loop, which would
  // otherwise overwrite the correction. JournalKeep=all gives 50, the default of its row.
  if (doc.ReadCurrentValue(row.key, text) != ReadStatus::kFound || StartsWithNumber(text)) return;
  config.JournalKeep = row.defaultNumber;
  WriteStderr(L"zarvo: " + std::wstring(row.key) + L"=" + text + L" in " + kConfigFileName +
              L" is not a number; the journal keeps " + IntToStr(config.JournalKeep) + L" entries\n");
}

}  // namespace

TMainConfiguration ReadMainConfiguration(TXIniDocument& doc, const HostContext& host) {
  doc.Mode = ReadMode;
  doc.SelectSection(kConfigurationSection);
  TMainConfiguration config;
  // Each row is resolved right after it is read, so a resolve step can use the results of earlier
  // rows but not of later ones.
  for (const OptionBinding& row : OptionBindings()) {
    ReadOption(doc, row, config);
    if (row.resolve) row.resolve(config, host);
  }
  KeepJournalSizeANumber(doc, config);
  ClearRussianSpeakingCache(config);
  return config;
}

std::shared_ptr<TMainSettings> LoadMainSettings(const HostContext& host) {
  auto settings = std::make_shared<TMainSettings>();
  auto doc =
      OpenConfigForReading(host.files(), host.programFolder + kConfigFileName, &settings->ConfigurationUnreadable);
  settings->Configuration = ReadMainConfiguration(*doc, host);
  settings->PreActions = ReadActionList(*doc, L"PreActions");
  settings->PostActions = ReadActionList(*doc, L"PostActions");
  // Only the low eight bits count: 257 is taken as 1.
  settings->Forbidden.SetActions(static_cast<uint8_t>(settings->Configuration.ForbiddenActions & 0xFF));
  settings->Forbidden.SetSections(settings->Configuration.ForbiddenSections);
  return settings;
}

std::shared_ptr<TMainSettings> NewEmptyMainSettings(const HostContext& host) {
  auto settings = std::make_shared<TMainSettings>();
  settings->Configuration.DefaultDirectory = host.programFolder;
  return settings;
}

bool IsRussianSpeaking(TMainConfiguration& config) {
  // The true answer is not tied to a language, so code that changes LanguageLCID must call
  // ClearRussianSpeakingCache. The false answer stores its language and lapses by itself.
  if (config.RussianSpeakingCached) return true;
  if (config.NotRussianSpeakingLCID == config.LanguageLCID) return false;
  // CutToken removes what it returns, so it works on a copy and the setting stays whole.
  std::wstring rest = config.RussianSpeakingLCIDs;
  while (!rest.empty()) {
    if (CutToken(rest, L",") == config.LanguageLCID) {
      config.RussianSpeakingCached = true;
      return true;
    }
  }
  config.NotRussianSpeakingLCID = config.LanguageLCID;
  return false;
}

void ClearRussianSpeakingCache(TMainConfiguration& config) {
  config.RussianSpeakingCached = false;
  config.NotRussianSpeakingLCID.reset();
}

void SaveMainConfiguration(const HostContext& host, const TMainSettings& settings, const TProgramState& state,
                           const TWindowPlacement& placement) {
  if (settings.ConfigurationUnreadable) return;
  // The file is read afresh, so lines edited on disk since the load survive. With autoSave off,
  // SaveIfModified at the end is what writes it.
  auto doc = OpenXIni(host.files(), host.programFolder + kConfigFileName, /*caseSensitive=*/true, /*autoSave=*/false);
  if (!doc) return;
  doc->Mode = WriteMode;
  doc->SelectSection(kConfigurationSection);
  const SaveInput input{settings, state, placement};
  for (const OptionBinding& row : OptionBindings()) {
    if (!IsWritten(row, input)) continue;
    const std::wstring value = TextToWrite(row, input);
    // Without its key the option falls back to its default at the next load.
    if (value.empty())
      doc->DeleteCurrentKey(row.key);
    else
      doc->ExchangeString(row.key, value);
  }
  doc->SaveIfModified();
}

}  // namespace zv
