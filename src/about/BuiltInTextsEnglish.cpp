// The English wording of the help and licence texts.

#include "about/BuiltInTextData.h"

namespace zv {

// Supplies the English half of what BuiltInTexts.cpp lays out. Topics are matched to keys by
// position alone: entry 4 is the text for LogLevel because kHelpTopicKeys[4] names that key. The
// empty entries 0, 17 and 18 hold the places of topics without a key, so dropping one would move
// every later text to the wrong heading. A new topic needs its key at the same index there, a
// larger kHelpTopicCount, and an entry in the Russian data too. Each entry with a key needs both a
// description and a default, since HelpText hands both on without checking for null.
const TBuiltInTextData& EnglishTextData() {
  // The values fill the struct in the order of its declaration: label, topics, licence, history
  // heading, history help. Neighbouring literals join with nothing between them, so each piece
  // ends with its own blank, and only a comma starts a new paragraph. A lost comma would merge two
  // paragraphs and leave the last array element null, which the writer cannot take. The topics
  // need the double braces because their elements are braced themselves. The blank after \x2013
  // ends the escape; a hexadecimal digit directly behind it would be read as part of the number. A
  // '\n' inside a description becomes a paragraph mark in the writer.
  static const TBuiltInTextData data = {
      L"Default:",
      {{
          {},
          {L"The folder of the preset categories. Each of its sub-folders is one category, and the .zv files in "
           L"a category are its presets. A relative path is taken from the program's folder.",
           L"Presets"},
          {L"The folder against which relative paths in presets are resolved. A category or a preset can name "
           L"its own default folder, which then takes its place.",
           L"the program's folder"},
          {L"The file meant for the log of applied presets; a category may name its own. The log of an "
           L"application is shown in the progress window; to keep it in a file, start Zarvo with the /log= "
           L"switch.",
           L"zarvo.log"},
          {L"How much detail the log keeps; a category may set its own level. The progress window always lists "
           L"every step.",
           L"3"},
          {L"1 keeps Zarvo's window above all other windows; 0 lets other windows cover it.", L"1"},
          {L"1 closes Zarvo as soon as a preset applied from the window is done; 0 keeps it open.", L"0"},
          {L"Meant to close the message boxes of presets by themselves after this many seconds: 0 shows none, "
           L"1 turns the automatic closing off. Zarvo does not read this key: message boxes wait for an answer.",
           L"?1"},
          {L"The folder name of the category used last; Zarvo writes it itself. When the window opens, this "
           L"category is expanded and the preset named by its LastPreset is selected, or the category itself "
           L"when it names none.",
           L"empty"},
          {L"The language of the program and the preferred language of the names and descriptions of "
           L"categories and presets: the name of a language file in the languages folder, without .lng (for "
           L"example Russian). The file's LCID, a decimal locale number such as 1049 for Russian, picks the "
           L"translated texts of presets.",
           L"not set: the English texts everywhere, even where a preset has translations"},
          {L"The folder of the language files (.lng). A relative path is taken from the program's folder.",
           L"Languages"},
          {L"Whether the progress window stays open after a preset was applied from the window. The progress is "
           L"always shown while a preset runs; with 0 the window closes by itself when the preset is done. With "
           L"AutoClose=0 and ShowProgress=1 you close the progress window yourself.",
           L"1"},
          {L"The editor that opens Config.ini files and preset files from the context menu of the tree (Edit, "
           L"Create new...). Environment variables such as %WINDIR% are expanded; a name without a folder is "
           L"looked up like any other program.",
           L"notepad.exe"},
          {L"How long, in milliseconds, a process-closing section waits for the program to end: 0 does not "
           L"wait, -1 waits without limit. Each of the program's windows is asked to close with this same "
           L"time-out, so the whole wait can be longer. No window is closed by force; after the windows, Zarvo "
           L"waits for the process once more. What happens if it is still running is set by "
           L"TerminateAfterWait.",
           L"3000 (3 seconds)"},
          {L"1 ends the process by force when it has not ended within CloseProcessWait; 0 leaves it running.",
           L"0"},
          {L"The folder of the free presets: preset files that belong to no category, listed under a node of "
           L"their own at the end of the tree. A relative path is taken from the program's folder.",
           L"the same as PresetsDirectory"},
          {L"1 lists the free presets in the tree; 0 leaves them out.", L"1"},
          {},
          {},
          {L"The action lists that are not run when a preset is applied. Add up the numbers of the lists to "
           L"skip:\n"
           L"1 \x2013 PreActions of the program's Config.ini\n"
           L"2 \x2013 PreActions of the category's Config.ini\n"
           L"4 \x2013 PreActions of the preset\n"
           L"8 \x2013 PostActions of the preset\n"
           L"16 \x2013 PostActions of the category's Config.ini\n"
           L"32 \x2013 PostActions of the program's Config.ini",
           L"0 (every list runs)"},
          {L"The kinds of sections that are not run when a preset is applied: beginnings of section names, "
           L"separated by blanks, commas or semicolons, with letter case as written. A whole section kind "
           L"forbids just that kind; a shorter beginning forbids every kind that starts with it, so r forbids "
           L"all registry sections.",
           L"empty (every section runs)"},
          {L"The place of the window: Left, Top, Width, Height and Maximized as whole numbers separated by "
           L"commas; Maximized is 0 for a normal window and 1 for a maximized one. Zarvo writes it on exit "
           L"while \"Save position and size on exit\" is ticked.",
           L"not set: the default size at a place the system chooses, and nothing saved on exit"},
          {L"The folder of the journal: before each change a preset makes, Zarvo records there what puts it "
           L"back, one entry per applied preset, so that zarvo /undo can take the preset back. A relative path "
           L"is taken from the program's folder.",
           L"the Journal folder in the program's folder"},
          {L"How many entries the journal keeps; the oldest go first. 0 keeps no journal.", L"50"},
          {L"1: a preset that changes an INI file of another program changes only the lines it sets, renames "
           L"or deletes; indentation, blank lines, comments, spacing, line breaks and encoding stay as they "
           L"were, and a file in which nothing changes is not written at all. 0: the file is written in Zarvo's "
           L"own tidy form. A category's Config.ini and a preset's [Configuration] may set it for themselves.",
           L"0"},
      }},
      {
          L"This agreement is between you and the developers of Zarvo. By installing, copying or using Zarvo "
          L"you accept it. If you do not accept it, do not use Zarvo and delete every copy of it.",
          L"Zarvo is free of charge. You may use it on any number of computers, at home and at work.",
          L"You may copy Zarvo and pass it on to others free of charge, complete and unchanged, together with "
          L"this agreement.",
          L"Presets change the settings of other programs: their files, folders and registry values, and the "
          L"programs that run. Check what a preset does before you apply it, and keep copies of the settings "
          L"you value.",
          L"Zarvo is provided \"as is\", without warranty of any kind, express or implied, including the "
          L"warranties of merchantability and of fitness for a particular purpose.",
          L"In no event are the developers of Zarvo liable for any damage or loss of data arising from the use "
          L"of Zarvo or of presets made for it, or from being unable to use them.",
      },
      L"History",
      {
          L"Each application of a preset that changed something, newest first: what was applied, when (UTC), "
          L"how many files, folders, registry values and programs it touched, and whether it was undone or "
          L"cannot be undone. Below the list: what the selected entry changed. Enter shows it in a window of "
          L"its own.",
          L"Undo (Del) puts back what the selected entry changed. The newest entry in effect is undone at once; "
          L"an older one only after a question that names what was applied and changed since, and then the "
          L"files changed since are put back too.",
          L"How many entries the journal keeps: \"Entries kept in the journal\" on the Options page "
          L"(JournalKeep in Config.ini; 0 keeps none).",
      },
  };
  // The data is static, so the reference and the literals it points to stay valid until the
  // program ends, and callers may keep them without copying. Nothing is put together per call: the
  // label, for example, is held without a blank at its end, and HelpText adds the one between
  // "Default:" and the value.
  return data;
}

}  // namespace zv
