// karstgraph describe: the class as a host sees it, its ids, its programmatic name and its
// operations in slot order, and whether this user has it registered.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "apps/cli/Commands.h"
#include "apps/cli/GuidText.h"
#include "karstgraph/karstgraph.h"

namespace {

// Any kind other than KG_DISPATCH_PROPERTYPUT is shown as "method".
const char* kindText(uint16_t kind) { return kind == KG_DISPATCH_PROPERTYPUT ? "property put" : "method"; }

// Asks for indexes 0, 1, 2 and so on until KGGetMemberInfo returns anything but KG_S_OK, so the
// first gap ends the list.
std::vector<KGMemberInfo> members()
{
    std::vector<KGMemberInfo> all;
    KGMemberInfo m;
    for (uint32_t i = 0; KGGetMemberInfo(i, &m) == KG_S_OK; ++i) all.push_back(m);
    return all;
}

// Four answers: unknown when the path does not fit 4096 bytes or the lookup fails, "no" when
// nothing is registered, another class when the registered CLSID differs, otherwise the registered
// library with the file.
std::string registrationText()
{
    char file[4096];
    if (KG_FAILED(KGGetRegistryFile(0, file, sizeof file))) return "unknown: the registration file's path is too long";
    KGRegistration reg;
    KGErrorInfo err;
    const int32_t found = KGFindRegistration(KG_PROGID, file, &reg, &err);
    if (KG_FAILED(found)) return std::string("unknown: ") + err.description;
    if (found == KG_S_FALSE) return "no (" + std::string(file) + ")";
    // Both sides are compared in their text form.
    if (kg::cli::guidText(reg.clsid) != kg::cli::guidText(KG_CLSID_cTavixGraph))
        return "as another class " + kg::cli::guidText(reg.clsid) + " (" + file + ")";
    return std::string(reg.library) + " (" + file + ")";
}

}  // namespace

// Takes no arguments. --help or -h prints the usage to stdout and returns 0; any other argument
// prints it to stderr and returns 2.
int runDescribe(int argc, char** argv, kg::cli::EndSignals&)
{
    if (argc > 0) {
        const bool help = std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0;
        std::fprintf(help ? stdout : stderr, "usage: karstgraph describe\n");
        return help ? 0 : 2;
    }
    std::printf("Class       cTavixGraph\n");
    std::printf("CLSID       %s\n", kg::cli::guidText(KG_CLSID_cTavixGraph).c_str());
    std::printf("Interface   %s\n", "_cTavixGraph");
    std::printf("IID         %s\n", kg::cli::guidText(KG_IID_cTavixGraph).c_str());
    std::printf("ProgID      %s\n", KG_PROGID);
    std::printf("Registered  %s\n\n", registrationText().c_str());

    const std::vector<KGMemberInfo> all = members();
    // The column is at least as wide as "Operation", 9 characters; a 14-character member name
    // widens it to 14.
    int nameWidth = static_cast<int>(std::strlen("Operation"));
    for (const KGMemberInfo& m : all) nameWidth = std::max(nameWidth, static_cast<int>(std::strlen(m.name)));
    std::printf("Slot  %-*s  %-12s  %-11s  %s\n", nameWidth, "Operation", "Kind", "Dispatch id", "Parameters");
    // One row per member in the order members() returned them. The dispatch id is printed as 8 hex
    // digits, and empty parameters as "(none)".
    for (const KGMemberInfo& m : all)
        std::printf("%4d  %-*s  %-12s  0x%08X   %s\n", static_cast<int>(m.slot), nameWidth, m.name, kindText(m.kind),
                    static_cast<unsigned>(m.dispid), *m.parameters ? m.parameters : "(none)");
    return 0;
}
