#include "capi/Registration.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "core/Error.h"
#include "files/IniDocument.h"
#include "files/WholeFile.h"

namespace kg::registration {

namespace {

using files::IniDocument;

// Our section in place of an older one of the same name (duplicates dropped), else at the end.
void replaceOrAppend(IniDocument& doc, IniDocument::Section ours)
{
    ours.appendBlank();  // a blank line keeps the sections apart
    bool placed = false;
    auto& sections = doc.sections();
    for (size_t i = 1; i < sections.size();) {
        if (!equalsNoCase(sections[i].name.toStdString(), ours.name.toStdString())) {
            ++i;
        } else if (!placed) {
            for (const IniDocument::Line& line : sections[i].lines)
                if (doc.isComment(line)) ours.lines.push_back(line);
            sections[i] = ours;
            placed = true;
            ++i;
        } else {
            doc.removeSection(i);
        }
    }
    if (placed) return;
    const IniDocument::Section& last = sections.back();
    if (!last.lines.empty() && !last.lines.back().text.trimmed().isEmpty()) sections.back().appendBlank();
    sections.push_back(std::move(ours));
}

Error accessError(const std::string& file, const std::string& what)
{
    return Error(errc::PathFileAccess, "Path/File access error: registration file \"" + file + "\" " + what);
}

// A registration file holds a few sections; this much is room for any number of hand-made ones.
constexpr qint64 kMostRegistrationBytes = 4 << 20;
// Each line is kept to be written back: a file of millions of short lines would take hundreds of
// megabytes, so its lines are bounded too.
constexpr qsizetype kMostRegistrationLines = 65536;

IniDocument read(const std::string& file)
{
    QByteArray text;
    const auto failed = files::readWholeFile(file, kMostRegistrationBytes, text);
    if (failed && failed->kind != files::ReadFailure::Missing)
        throw accessError(file, "cannot be read: " + failed->reason.toStdString());
    if (text.count('\n') >= kMostRegistrationLines)
        throw accessError(file, "cannot be read: it has more than " + std::to_string(kMostRegistrationLines) +
                                    " lines, the most a registration file may have");
    return IniDocument::parse(text, IniDocument::Syntax::Lines);
}

// Synced to disk before it replaces the old file: readers see the old file or the new one, never a
// part, also after a power cut.
void write(const std::string& file, const IniDocument& doc)
{
    if (const auto why = files::makeFoldersFor(file))
        throw accessError(file, "cannot be written: its folder cannot be created: " + why->toStdString());
    static const char* const steps[] = {"open", "write", "sync", "rename", "refused"};  // by WriteFailure::Step
    if (const auto failed = files::writeWholeFile(file, doc.serialize(), files::Sync::ToDisk))
        throw accessError(file, std::string("cannot be written (") + steps[failed->step] +
                                    "): " + failed->reason.toStdString());
}

IniDocument::Section section(const std::string& name, std::initializer_list<std::pair<std::string, std::string>> entries)
{
    IniDocument::Section s{QByteArray::fromStdString(name), {{QByteArray::fromStdString("[" + name + "]"), -1}}};
    for (const auto& [key, value] : entries) s.append(QByteArray::fromStdString(key), QByteArray::fromStdString(value));
    return s;
}

std::optional<std::string> valueOf(const IniDocument& doc, const IniDocument::Section& s, const char* key)
{
    const std::optional<QByteArray> value = doc.value(s, key);
    if (!value) return std::nullopt;
    return value->toStdString();
}

std::string classSectionName(const Guid& clsid) { return "CLSID\\" + guidText(clsid); }
std::string progIdSectionName(const std::string& progId) { return "ProgID\\" + progId; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string registryFilePath()
{
    // Bytes as the environment holds them: a path need not be UTF-8.
    const QByteArray own = qgetenv("KARSTGRAPH_REGISTRY");
    if (!own.isEmpty()) return own.toStdString();
    // A relative XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
    QByteArray config = qgetenv("XDG_CONFIG_HOME");
    if (!config.startsWith('/')) config = QFile::encodeName(QDir::homePath()) + "/.config";
    return (config + "/karstgraph/registry.ini").toStdString();
}

namespace {
// karstgraph/registry.ini under each absolute folder of $XDG_CONFIG_DIRS, else under /etc/xdg.
std::vector<std::string> systemRegistryFiles()
{
    std::vector<std::string> files;
    for (const QByteArray& dir : qgetenv("XDG_CONFIG_DIRS").split(':'))
        if (dir.startsWith('/')) files.push_back((dir + "/karstgraph/registry.ini").toStdString());
    if (files.empty()) files.push_back("/etc/xdg/karstgraph/registry.ini");
    return files;
}
}  // namespace

std::string systemRegistryFilePath() { return systemRegistryFiles().front(); }

std::vector<std::string> registryFilesToRead()
{
    std::vector<std::string> files{registryFilePath()};
    if (!qgetenv("KARSTGRAPH_REGISTRY").isEmpty()) return files;
    for (std::string& file : systemRegistryFiles()) files.push_back(std::move(file));
    return files;
}

void registerServer(const std::string& libraryPath, const std::string& file)
{
    if (libraryPath.empty() || libraryPath.front() != '/' || libraryPath.find_first_of("\r\n") != std::string::npos)
        throw Error::invalidCall("the library to register must be one absolute path, not \"" + libraryPath + "\"");
    IniDocument doc = read(file);
    replaceOrAppend(doc, section(classSectionName(kClsidTavixGraph),
                                 {{"ProgID", kProgId},
                                  {"InprocServer", libraryPath},
                                  {"Interface", std::string(kInterfaceName) + " " + guidText(kIidTavixGraph)}}));
    replaceOrAppend(doc, section(progIdSectionName(kProgId), {{"CLSID", guidText(kClsidTavixGraph)}}));
    write(file, doc);
}

void unregisterServer(const std::string& file)
{
    IniDocument doc = read(file);
    auto& sections = doc.sections();
    const size_t before = sections.size();
    const std::string ourClass = classSectionName(kClsidTavixGraph);
    const std::string ourProgId = progIdSectionName(kProgId);
    for (size_t i = 1; i < sections.size();) {
        const IniDocument::Section& s = sections[i];
        bool ours = equalsNoCase(s.name.toStdString(), ourClass);
        // The programmatic name may meanwhile belong to another class: then it is not ours to remove.
        if (!ours && equalsNoCase(s.name.toStdString(), ourProgId)) {
            const std::optional<std::string> clsid = valueOf(doc, s, "CLSID");
            const std::optional<Guid> g = clsid ? parseGuid(*clsid) : std::nullopt;
            ours = g && *g == kClsidTavixGraph;
        }
        if (ours)
            doc.removeSection(i);
        else
            ++i;
    }
    if (sections.size() != before) write(file, doc);
}

std::optional<ClassRegistration> findProgId(const std::string& progId, const std::string& file)
{
    IniDocument doc = read(file);
    const IniDocument::Section* prog = doc.find(QByteArray::fromStdString(progIdSectionName(progId)));
    if (!prog) return std::nullopt;
    const std::optional<std::string> clsidText = valueOf(doc, *prog, "CLSID");
    if (!clsidText) return std::nullopt;
    const std::optional<Guid> clsid = parseGuid(*clsidText);
    if (!clsid)
        throw Error::typeMismatch("registration file \"" + file + "\": [" + prog->name.toStdString() + "] CLSID=" + *clsidText +
                                  " is not a class id");
    const IniDocument::Section* cls = doc.find(QByteArray::fromStdString(classSectionName(*clsid)));
    if (!cls) return std::nullopt;
    const std::optional<std::string> library = valueOf(doc, *cls, "InprocServer");
    if (!library || library->empty()) return std::nullopt;
    return ClassRegistration{*clsid, *library};
}

namespace {

// Whether the group of `st` is its owner's own group, with no other member named.
bool ownersOwnGroup(const struct stat& st)
{
    // The reentrant lookups: a host may create objects on several threads.
    std::vector<char> ownerBuffer(16384), groupBuffer(65536);
    struct passwd ownerEntry {};
    struct group groupEntry {};
    struct passwd* owner = nullptr;
    struct group* group = nullptr;
    ::getpwuid_r(st.st_uid, &ownerEntry, ownerBuffer.data(), ownerBuffer.size(), &owner);
    ::getgrgid_r(st.st_gid, &groupEntry, groupBuffer.data(), groupBuffer.size(), &group);
    return owner && group && owner->pw_gid == st.st_gid && (!group->gr_mem || !group->gr_mem[0]);
}

// Why someone other than this process's user and root may change the file or folder `st`
// describes: its owner, or its group or everyone allowed to write it. A sticky folder keeps each
// entry to its owner, so anyone may write one (the temporary folder) without changing ours.
std::optional<std::string> othersMayWrite(const struct stat& st)
{
    if (st.st_uid != 0 && st.st_uid != ::geteuid()) return "belongs to user " + std::to_string(st.st_uid);
    if (S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) return std::nullopt;
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
    if (st.st_mode & S_IWOTH) return std::string("may be written by anyone (mode ") + mode + ")";
    if ((st.st_mode & S_IWGRP) && !ownersOwnGroup(st))
        return "may be written by group " + std::to_string(st.st_gid) + " (mode " + mode + ")";
    return std::nullopt;
}

// The folder above `path` (absolute): "/" above a name at the top.
std::string parentOf(const std::string& path)
{
    const size_t last = path.find_last_not_of('/');
    const size_t slash = last == std::string::npos ? 0 : path.rfind('/', last);
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::optional<std::string> untrustedBecause(const std::string& path)
{
    if (path == "/proc" || path.rfind("/proc/", 0) == 0 || path.rfind("/dev/fd/", 0) == 0)
        return "it is a path through /proc, which leads wherever a process's folders or files are";
    // The file and every folder above it, where the links lead and where they are, so nobody
    // else can put another file in its place.
    char real[PATH_MAX];
    std::vector<std::string> looked;
    if (::realpath(path.c_str(), real)) looked.emplace_back(real);
    looked.push_back(parentOf(path));
    for (std::string at : looked) {
        for (;;) {
            struct stat st {};
            if (::stat(at.c_str(), &st) == 0)
                if (const auto why = othersMayWrite(st)) return "\"" + at + "\" " + *why;
            if (at == "/") break;
            at = parentOf(at);
        }
    }
    return std::nullopt;
}

std::optional<Guid> parseGuid(const std::string& text)
{
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}: positions of the dashes, and hex digits everywhere else.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
    std::string digits;
    for (size_t i = 1; i < 37; ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash != (text[i] == '-')) return std::nullopt;
        if (dash) continue;
        if (hexValue(text[i]) < 0) return std::nullopt;
        digits += text[i];
    }
    const auto hex = [&](size_t from, size_t n) {
        uint32_t v = 0;
        for (size_t i = from; i < from + n; ++i) v = v * 16 + static_cast<uint32_t>(hexValue(digits[i]));
        return v;
    };
    Guid g{};
    g.data1 = hex(0, 8);
    g.data2 = static_cast<uint16_t>(hex(8, 4));
    g.data3 = static_cast<uint16_t>(hex(12, 4));
    for (size_t b = 0; b < 8; ++b) g.data4[b] = static_cast<uint8_t>(hex(16 + 2 * b, 2));
    return g;
}

}  // namespace kg::registration
