// The karstgraph tool's describe, register and unregister, checked against the C surface: what the
// tool registers, a host can create. The test program depends on the tool, so a build without the
// tool fails here rather than passing unchecked.
#include <sys/wait.h>

#include <cstdio>
#include <regex>

#include "capi/CapiSupport.h"

namespace {

using namespace capi_test;

struct ToolRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

class CliTest : public CapiTest {
protected:
    void SetUp() override
    {
        CapiTest::SetUp();
        tool = fs::path(KG_BUILD_DIR) / "bin" / "karstgraph";
        ASSERT_TRUE(fs::exists(tool)) << tool << " has not been built";
    }

    // What `register [--system]` writes a host can create; `unregister` takes it back.
    void expectRegisterRoundTrip(const std::string& how, const fs::path& file) const
    {
        const ToolRun reg = run("register" + how);
        ASSERT_EQ(reg.status, 0) << reg.output;
        ObjectRef graph;
        ASSERT_EQ(KGCreateInstanceByProgID(KG_PROGID, graph.out()), KG_S_OK) << readText(file);
        graph.reset();
        const ToolRun unreg = run("unregister" + how);
        ASSERT_EQ(unreg.status, 0) << unreg.output;
        EXPECT_EQ(KGCreateInstanceByProgID(KG_PROGID, graph.out()), KG_E_CLASSNOTREG);
    }

    // Runs the tool in `folder`, or in the test's own folder when none is given.
    ToolRun run(const std::string& arguments, const fs::path& folder = {}) const
    {
        ToolRun r;
        const std::string command =
            "cd '" + (folder.empty() ? dir : folder).string() + "' && " + tool.string() + " " + arguments + " 2>&1";
        FILE* p = popen(command.c_str(), "r");
        if (!p) return r;
        char buf[512];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
        const int raw = pclose(p);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return r;
    }

    fs::path tool;
};

TEST_F(CliTest, DescribeShowsTheIdsAndEveryOperationWithItsSlotAndDispatchId)
{
    const ToolRun r = run("describe");
    ASSERT_EQ(r.status, 0) << r.output;
    for (const std::string& part : {guidText(KG_CLSID_cTavixGraph), guidText(KG_IID_cTavixGraph),
                                    std::string(KG_PROGID), std::string("_cTavixGraph")})
        EXPECT_NE(r.output.find(part), std::string::npos) << part;
    const struct {
        int slot;
        const char* name;
        int32_t id;
    } ops[] = {{1, "SourceForm", KG_DISPID_SOURCEFORM},
               {15, "GenerateChart_HourlyGraph3", KG_DISPID_GENERATECHART_HOURLYGRAPH3}};
    for (const auto& op : ops) {
        char hexId[16];
        std::snprintf(hexId, sizeof hexId, "0x%08X", static_cast<unsigned>(op.id));
        const std::string line = "\n *" + std::to_string(op.slot) + " +" + op.name + " .*" + hexId;
        EXPECT_TRUE(std::regex_search(r.output, std::regex(line))) << line;
    }
}

TEST_F(CliTest, WhatTheToolRegistersAHostCanCreate) { expectRegisterRoundTrip("", registry); }

// --system keeps the file of the first folder of $XDG_CONFIG_DIRS, which a user without a file of his
// own reads; the user's file is left alone.
TEST_F(CliTest, RegisterForEveryUserWithSystem)
{
    unsetenv("KARSTGRAPH_REGISTRY");
    setenv("XDG_CONFIG_HOME", (dir / "home").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (dir / "sys1").string().append(":").append((dir / "sys2").string()).c_str(), 1);
    const fs::path system = dir / "sys1" / "karstgraph" / "registry.ini";
    expectRegisterRoundTrip(" --system", system);
    EXPECT_FALSE(fs::exists(dir / "home") || fs::exists(dir / "sys2"));
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CONFIG_DIRS");
}

// The tool finds its libraries where the system keeps them, never in the folder it is run from,
// where anyone may have left a file of the same name.
TEST_F(CliTest, LoadsNoLibraryFromTheCurrentFolder)
{
    for (const char* name :
         {"libQt6Core.so.6", "libQt6Gui.so.6", "libsqlite3.so.0", "libz.so.1", "libstdc++.so.6"})
        writeText(dir / name, "not a library");
    const ToolRun r = run("--help", dir);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("usage: karstgraph"), std::string::npos) << r.output;
}

TEST_F(CliTest, UsageExitsWithItsStatus)
{
    const std::string render = "render form.json GenerateChart_HourlyGraph1 -o out.png ";
    const struct {
        std::string arguments;
        int status;
        std::string mentions;
    } runs[] = {{"--help", 0, "usage: karstgraph"},
                {"", 2, "usage: karstgraph"},
                {"draw", 2, "unknown command \"draw\""},
                {"register --library /nonexistent/libkarstgraph.so", 1, "/nonexistent/libkarstgraph.so"},
                {"register now", 2, "unexpected argument"},
                {"describe all", 2, "usage: karstgraph describe"},
                {render + "--size 4294967312x600", 2, "--size takes WxH"},
                {"render form.json " + std::string(10000, 'X') + " -o o.png", 2, "(10000 bytes)"},
                // Cut before the character that spans the 100th byte, not inside it. (Caught mutation:
                // the cut made at byte 100 whatever it falls in.)
                {"render form.json " + std::string(99, 'X') + "\xC3\xA9\xC3\xA9 -o o.png", 2,
                 "\"" + std::string(99, 'X') + "\"... (103 bytes)"}};
    for (const auto& u : runs) {
        const ToolRun r = run(u.arguments);
        EXPECT_EQ(r.status, u.status) << r.output;
        EXPECT_NE(r.output.find(u.mentions), std::string::npos) << r.output;
        EXPECT_LT(r.output.size(), 4000u) << "a bad argument is repeated whole";
    }
}

}  // namespace
