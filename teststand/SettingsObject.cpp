// goSettings: texts under owner/section/key in the settings file.
#include "teststand/SettingsFile.h"
#include "teststand/StandObject.h"
#include "teststand/HostLibraryObjects.h"

namespace kg::teststand {

namespace {

// A Settings object whose two members both take five arguments (section, key, value or default,
// owner) and write their result into the fifth.
class SettingsObject final : public StandObject {
public:
    enum : DispId { kReadSetting = 1, kWriteSetting };

    explicit SettingsObject(const Config& cfg)
        : StandObject("Settings", "Settings", {{"ReadSetting", kReadSetting}, {"WriteSetting", kWriteSetting}},
                      cfg.faults),
          file_(settingsFilePath(cfg), cfg.memory->settings),
          held_(cfg.settingsHeld)
    {
    }

protected:
    Variant run(DispId id, Args& args) override
    {
        expectArgs(args, 5, memberName(id));
        const std::string at = where(id);
        const std::string section = textArg(args, 0, at);
        const std::string key = textArg(args, 1, at);
        const std::string valueOrDefault = textArg(args, 2, at);
        const std::string owner = textArg(args, 3, at);
        // The owner comes first, so it becomes the file's [Owner] group. A part that is empty or
        // holds a slash throws before the file is touched.
        const std::string path = settingsKey({{"owner", owner}, {"section", section}, {"key", key}}, at);
        if (id == kReadSetting) {
            // Held settings win over the file and are matched on section and key alone, whatever
            // the owner. The file is not read for them.
            const auto held = held_.find({section, key});
            args[4] = held != held_.end() ? held->second : file_.read(path).value_or(valueOrDefault);
        } else {
            // A write stores the third argument and puts 0 in the fifth. It reaches the file even
            // for a section and key that reads take from held_.
            file_.write({{path, valueOrDefault}});
            args[4] = int32_t{0};
        }
        return {};
    }

private:
    SettingsFile file_;
    std::map<std::pair<std::string, std::string>, std::string> held_;
};

}  // namespace

Ref<Object> makeSettings(const Config& cfg) { return makeRef<SettingsObject>(cfg); }

}  // namespace kg::teststand
