// goAppServices: the application folder, the settings owner, job cells as text, the shell error
// report, window placement and the window event log.
#include <cstdio>

#include <QDateTime>
#include <QFile>

#include "core/ValueConversion.h"
#include "files/WholeFile.h"
#include "host/HelpFile.h"
#include "teststand/SettingsFile.h"
#include "teststand/StandObject.h"
#include "teststand/HostLibraryObjects.h"
#include "teststand/WindowPlacement.h"

namespace kg::teststand {

namespace {

void reportShellError(const Config& cfg, int32_t code)
{
    // The component reports a code only for its help file, so that is the file the text names.
    const std::string text = shellErrorText(code, host::helpFilePath(appFolderPath(cfg)));
    cfg.memory->lastShellError = code;
    if (cfg.shellErrorReporter)
        cfg.shellErrorReporter(code, text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

// The event log is a diagnostic: a log file that cannot be opened is said once on stderr (once
// for the objects of a configuration: StandMemory) and never fails the window that reports the event.
void appendToLog(const Config& cfg, const std::string& line)
{
    const std::string& path = cfg.eventLogFile;
    const auto failed = files::appendToFile(path, QByteArray::fromStdString(line));
    if (!failed) return;
    if (cfg.memory->unwritableLogs.firstTime(path))
        std::fprintf(stderr, "KarstGraph: cannot write the event log \"%s\": %s\n", path.c_str(),
                     failed->reason.toLocal8Bit().constData());
}

class AppServicesObject final : public StandObject {
public:
    enum : DispId {
        kGetAppFolder = 1,
        kGetSettingsOwner,
        kCellToText,
        kCellToNumberText,
        kReportShellError,
        kRestoreFormState,
        kSaveFormState,
        kLogFormEvent
    };

    explicit AppServicesObject(const Config& cfg)
        : StandObject("AppServices", "AppServices",
                      {{"GetAppFolder", kGetAppFolder},
                       {"GetSettingsOwner", kGetSettingsOwner},
                       {"CellToText", kCellToText},
                       {"CellToNumberText", kCellToNumberText},
                       {"ReportShellError", kReportShellError},
                       {"RestoreFormState", kRestoreFormState},
                       {"SaveFormState", kSaveFormState},
                       {"LogFormEvent", kLogFormEvent}},
                      cfg.faults),
          cfg_(cfg),
          settings_(settingsFilePath(cfg), cfg.memory->settings)
    {
    }

    // A job chart asks for millions of cells: with nothing to check, those two members are
    // answered here, and the member's name is looked up only to report a fault.
    Variant invoke(DispId id, uint16_t kind, Args& args) override
    {
        if (plainCall(kind) && convertedCell(id, args)) return {};
        return StandObject::invoke(id, kind, args);
    }

protected:
    Variant run(DispId id, Args& args) override
    {
        if (!convertedCell(id, args)) runOther(id, args);
        return {};
    }

    bool convertedCell(DispId id, Args& args) const
    {
        if (id == kCellToText && args.size() == 4) putCellText(args[3], args[2], id);
        else if (id == kCellToNumberText && args.size() == 3) putCellText(args[2], args[1], id);
        else return false;
        return true;
    }

    void runOther(DispId id, Args& args)
    {
        switch (id) {
        case kCellToText: expectArgs(args, 4, memberName(id)); break;  // a call that does not fit
        case kCellToNumberText: expectArgs(args, 3, memberName(id)); break;
        case kGetAppFolder:
            expectArgs(args, 1, memberName(id));
            args[0] = appFolderPath(cfg_);
            break;
        case kGetSettingsOwner:
            expectArgs(args, 1, memberName(id));
            args[0] = cfg_.settingsOwner;
            break;
        case kReportShellError:
            expectArgs(args, 1, memberName(id));
            reportShellError(cfg_, longArg(args, 0, where(id)));
            break;
        case kRestoreFormState:
            expectArgs(args, 2, memberName(id));
            restoreWindowPlacement(settings_, args[0], textArg(args, 1, where(id)));
            break;
        case kSaveFormState:
            expectArgs(args, 2, memberName(id));
            saveWindowPlacement(settings_, args[0], textArg(args, 1, where(id)));
            break;
        case kLogFormEvent: {
            expectArgs(args, 2, memberName(id));
            const std::string line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString() + " " +
                                     textArg(args, 0, where(id)) + " " + textArg(args, 1, where(id)) + "\n";
            if (!cfg_.eventLogFile.empty()) appendToLog(cfg_, line);
            if (cfg_.eventLogToStderr) std::fputs(line.c_str(), stderr);
            break;
        }
        }
    }

private:
    // A job cell as text: nothing for Null and Empty, texts as they are (shared, not copied), numbers
    // without the sign blank. Nothing is made for the common cells, as a job chart asks for millions;
    // those are answered inline, the rest out of line.
    void putCellText(Variant& out, const Variant& cell, DispId id) const
    {
        if (cell.isString()) out = cell;
        else if (cell.isNull() || cell.isEmpty()) out = noText_;
        else if (cell.type() == VarType::Long && uint32_t(cell.longValue()) <= 9) out = digits_[cell.longValue()];
        else putOtherCellText(out, cell, id);
    }
    void putOtherCellText(Variant& out, const Variant& cell, DispId id) const
    {
        int32_t whole = -1;
        if (wholeArg(cell, whole) && whole >= 0 && whole <= 9) out = digits_[whole];
        else if (cell.isObject() || cell.isArray())
            throw Error::typeMismatch(where(id) + ": the cell is a " + typeName(cell.type()) + ", not a value");
        else out = toText(cell);
    }

    Config cfg_;
    SettingsFile settings_;
    const Variant digits_[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const Variant noText_ = std::string();
};

}  // namespace

std::string shellErrorText(int32_t code, const std::string& helpFile)
{
    // The shell's failure codes, in the words a user needs.
    static const std::pair<int32_t, const char*> kMeanings[] = {
        {0, "the system is out of memory or resources"},
        {2, "file not found"},
        {3, "folder not found"},
        {5, "access denied"},
        {8, "not enough memory"},
        {11, "the program to open it is damaged"},
        {26, "the file is in use"},
        {27, "the program to open it is not fully set up"},
        {28, "the program did not answer in time"},
        {29, "the program could not open it"},
        {30, "the program is busy"},
        {31, "no program to open it"},
    };
    const char* meaning = "unknown failure";
    for (const auto& [number, words] : kMeanings)
        if (number == code) meaning = words;
    return "Could not open the help file \"" + helpFile + "\": " + meaning + " (shell error " + std::to_string(code) +
           ")";
}

Ref<Object> makeAppServices(const Config& cfg) { return makeRef<AppServicesObject>(cfg); }

}  // namespace kg::teststand
