#pragma once
// CDlgSelectFolder: the folder chooser of the record folders, the record
// search and the copy. The user browses to a folder or types one; a typed
// folder that does not exist is created when the user agrees. The chosen
// folder always ends with "/".

#include <filesystem>
#include <optional>
#include <string>

class IUserPrompt;
class QWidget;

enum class FolderVerdict { Accept, Missing, IsFile, NotValid };
// What a typed folder is (the text as typed; an empty text is the current one).
FolderVerdict CheckTypedFolder(const std::string& text);
// A typed folder made into the chosen one: created (all levels) when it is
// missing and `create` allows it; nullopt when it cannot be used. The user
// is told why through `prompt`.
std::optional<std::filesystem::path> AcceptTypedFolder(const std::string& text, IUserPrompt& prompt);

// The folder dialog; nullopt on cancel. `filter` is the "a|b|c|d||" list.
std::optional<std::filesystem::path> SelectFolder(QWidget* parent, IUserPrompt& prompt, const std::string& title,
                                                  const std::filesystem::path& start, const std::string& filter);
