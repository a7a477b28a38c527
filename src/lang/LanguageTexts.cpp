/*
 * Holds the fixed table that ties each interface text to its place in a language file and to its
 * English default, and hands it out as a read-only view. Both the English language and the reading
 * of a file are driven by these rows, so a text without a row stays empty in both.
 */
#include "lang/LanguageTexts.h"

namespace zv {
namespace {

// The keys are numbered within their section, and they are what existing language files refer to:
// renumbering one would attach their translations to the wrong text. Row order and key order are
// separate things, as ltReread with key 4 stands before ltEdit with key 2. A new text therefore
// takes an unused key of its section, wherever its row stands.
constexpr TLanguageTextRow kInterfaceTexts[] = {
    {ltPresetsTab, L"UI-Presets", L"0", L"Presets"},
    {ltApply, L"UI-Presets", L"1", L"Apply"},
    {ltReread, L"UI-Presets", L"4", L"Reread"},
    {ltEdit, L"UI-Presets", L"2", L"Edit"},
    {ltCreateNew, L"UI-Presets", L"3", L"Create new..."},
    {ltOpenFile, L"UI-Presets", L"5", L"Open file..."},
    {ltOpenFolder, L"UI-Presets", L"6", L"Open folder..."},
    {ltFreePresets, L"UI-Presets", L"7", L"Free presets"},
    {ltShowChanges, L"UI-Presets", L"8", L"Show changes..."},
    {ltUndo, L"UI-Presets", L"9", L"Undo"},
    {ltFindCue, L"UI-Find", L"0", L"Find a preset (Ctrl+F)"},
    {ltFindNothing, L"UI-Find", L"1", L"No preset matches"},
    {ltOptionsTab, L"UI-Config", L"0", L"Options"},
    {ltLanguageGroup, L"UI-Config-Language", L"0", L"Localization"},
    {ltLanguagesFolder, L"UI-Config-Language", L"2", L"Languages folder:"},
    {ltLanguageNotSet, L"UI-Config-Language", L"1", L"(not set) [English]"},
    {ltMainGroup, L"UI-Config-Main", L"0", L"Main"},
    {ltCategoriesFolder, L"UI-Config-Main", L"1", L"Categories folder:"},
    {ltFreePresetsFolder, L"UI-Config-Main", L"2", L"Free presets folder:"},
    {ltShowFreePresets, L"UI-Config-Main", L"3", L"Show free presets"},
    {ltJournalFolder, L"UI-Config-Main", L"4", L"Journal folder (to undo presets):"},
    {ltJournalKeep, L"UI-Config-Main", L"5", L"Entries kept in the journal:"},
    {ltKeepLayout, L"UI-Config-Main", L"6", L"Keep the layout of changed INI files"},
    {ltGuiGroup, L"UI-Config-GUI", L"0", L"GUI"},
    {ltStayOnTop, L"UI-Config-GUI", L"1", L"Stay on top"},
    {ltCloseAfterApplying, L"UI-Config-GUI", L"2", L"Close after applying a preset"},
    {ltKeepProgressOpen, L"UI-Config-GUI", L"3", L"Don't close progress window"},
    {ltSavePosition, L"UI-Config-GUI", L"4", L"Save position and size on exit"},
    {ltEditorGroup, L"UI-Config-Editor", L"0", L"Editor"},
    {ltExternalEditor, L"UI-Config-Editor", L"1", L"External Editor:"},
    {ltProcessesGroup, L"UI-Config-Processes", L"0", L"Processes"},
    {ltWaitForProcess, L"UI-Config-Processes", L"1", L"Wait until process quits correctly:"},
    {ltMilliseconds, L"UI-Config-Processes", L"2", L"ms."},
    {ltTerminateProcess, L"UI-Config-Processes", L"3", L"Then terminate process"},
    {ltDialogsGroup, L"UI-Config-Dialogs", L"0", L"Dialog boxes"},
    {ltSystemDialogs, L"UI-Config-Dialogs", L"1", L"Use system dialog boxes if possible"},
    {ltForbiddanceGroup, L"UI-Config-Forbiddance", L"0", L"Forbidden actions"},
    {ltInMainConfig, L"UI-Config-Forbiddance", L"1", L"in main config"},
    {ltInCategory, L"UI-Config-Forbiddance", L"2", L"in category"},
    {ltInPreset, L"UI-Config-Forbiddance", L"3", L"in preset"},
    {ltForbiddenSections, L"UI-Config-Forbiddance", L"4", L"Forbidden sections:"},
    {ltAboutTab, L"About", L"0", L"About"},
    {ltAboutFromDevelopers, L"About", L"1", L"from developers"},
    {ltAboutVersion, L"About", L"2", L"Version"},
    {ltAboutAuthor, L"About", L"3", L"Author"},
    {ltAboutDevelopers, L"About", L"4", L"Developers"},
    {ltAboutWebPage, L"About", L"5", L"Official web-page"},
    {ltAboutFeedback, L"About", L"6", L"Feedback"},
    {ltAboutThanks, L"About", L"7", L"Special thanks to"},
    {ltInfoTab, L"UI-Info", L"0", L"Information"},
    {ltInfoAuthor, L"UI-Info", L"1", L"Author:"},
    {ltEulaTab, L"EULA", L"0", L"EULA"},
    {ltHelpTab, L"Help", L"0", L"Help"},
};
// Compares only the number of rows with the number of ids. It does not notice two rows swapped, or
// one id listed twice while another is absent.
static_assert(std::size(kInterfaceTexts) == kLanguageTextCount);

}  // namespace

// The view points at static data, so it can be kept for as long as the program runs.
std::span<const TLanguageTextRow> InterfaceTextTable() { return kInterfaceTexts; }

}  // namespace zv
