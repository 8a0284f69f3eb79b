#pragma once
// One private temporary folder per run. Every file in it is created
// exclusively and recorded, so that clean-up deletes exact paths only.
#include <string>
#include <vector>

namespace kelvor::platform {

class TempFolder {
public:
    TempFolder() = default;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    // Creates the folder (mode 0700) below `base`, or below $TMPDIR, or /tmp
    // when `base` is empty or unusable. Returns false when none could be made.
    // It holds a lock file that we keep locked while the folder is ours, so
    // that a later run can tell when it was abandoned (removeabandonedfolders).
    bool create(const std::string& base = {});
    // Creates the folder (mode 0700) below $TMPDIR, or /tmp when it is unset
    // or empty, and nowhere else: false when that folder refuses it. It is
    // handed to a program that outlives us (release), so its name holds no
    // id and no later run ever removes it.
    bool createintmpdir();
    bool ready() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

    // A new, empty file in the folder named prefix + unique part + extension
    // (extension with its dot). Returns "" when it could not be created.
    std::string newFile(const std::string& prefix, const std::string& extension);

    // Records a file made elsewhere for deletion at clean-up.
    void record(const std::string& file);
    // A new folder `name` in the folder for another program to fill under
    // names we cannot know (R's session folder): deleted with all it holds at
    // clean-up. "" when it could not be made.
    std::string newFolder(const std::string& name);
    const std::vector<std::string>& files() const { return files_; }

    // Deletes every recorded file by its exact path, then the folder itself
    // when it is empty. Safe to call more than once.
    void removeAll();
    // Hands the folder and its files to another owner (a program started in
    // it that removes them when it ends): nothing is deleted here any more,
    // not even by a stop signal.
    void release();

private:
    // Unlocks the folder: its lock file goes too when it is all that is left,
    // so that the folder can be removed.
    void unlock(bool remove);

    std::string path_;
    int lock_ = -1;  // the lock file's descriptor, for a folder of create()
    std::vector<std::string> files_;
    std::vector<std::string> trees_;
    unsigned counter_ = 0;
};

}  // namespace kelvor::platform
