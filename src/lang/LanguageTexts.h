#pragma once
// Every interface text a language file can replace: its section, its key and
// the English default. The log messages are the other replaceable texts
// (section "Log-Progress", keys "0".."22", defaults in LogMessages.h).

#include <span>

namespace zv {

// In the order the language file lists them.
enum LanguageText : int {
  ltPresetsTab,
  ltApply,
  ltReread,
  ltEdit,
  ltCreateNew,
  ltOpenFile,
  ltOpenFolder,
  ltFreePresets,
  ltShowChanges,
  ltUndo,
  ltFindCue,
  ltFindNothing,
  ltOptionsTab,
  ltLanguageGroup,
  ltLanguagesFolder,
  ltLanguageNotSet,
  ltMainGroup,
  ltCategoriesFolder,
  ltFreePresetsFolder,
  ltShowFreePresets,
  ltJournalFolder,
  ltJournalKeep,
  ltKeepLayout,
  ltGuiGroup,
  ltStayOnTop,
  ltCloseAfterApplying,
  ltKeepProgressOpen,
  ltSavePosition,
  ltEditorGroup,
  ltExternalEditor,
  ltProcessesGroup,
  ltWaitForProcess,
  ltMilliseconds,
  ltTerminateProcess,
  ltDialogsGroup,
  ltSystemDialogs,
  ltForbiddanceGroup,
  ltInMainConfig,
  ltInCategory,
  ltInPreset,
  ltForbiddenSections,
  ltAboutTab,
  ltAboutFromDevelopers,
  ltAboutVersion,
  ltAboutAuthor,
  ltAboutDevelopers,
  ltAboutWebPage,
  ltAboutFeedback,
  ltAboutThanks,
  ltInfoTab,
  ltInfoAuthor,
  ltInfoMoreProblems,
  ltRecordMenu,
  ltRecordTitle,
  ltRecordWatchLabel,
  ltRecordSuggestionsLabel,
  ltRecordAddFile,
  ltRecordAddFolder,
  ltRecordStart,
  ltRecordCancel,
  ltRecordWatching,
  ltRecordName,
  ltRecordFinish,
  ltRecordNothingToWatch,
  ltRecordNotWhole,
  ltRecordNameEmpty,
  ltRecordNameBadCharacter,
  ltRecordNameReserved,
  ltRecordNameTaken,
  ltRecordStartFailed,
  ltRecordFinishFailed,
  ltEulaTab,
  ltHelpTab,
  ltHistoryTab,
  ltHistoryFiles,
  ltHistoryFolders,
  ltHistoryRegistry,
  ltHistoryPrograms,
  ltHistoryUndone,
  ltHistoryCannotUndo,
  ltHistoryEmpty,
  ltHistoryOff,
  ltHistoryNotNewest,
  ltHistoryChangedSince,
  ltHistoryUndoAnyway,
  kLanguageTextCount
};

struct TLanguageTextRow {
  LanguageText Text;
  const wchar_t* Section;
  const wchar_t* Key;
  const wchar_t* Default;
};

// One row per LanguageText, in enum order.
std::span<const TLanguageTextRow> InterfaceTextTable();

inline constexpr wchar_t kLogProgressSection[] = L"Log-Progress";

}  // namespace zv
