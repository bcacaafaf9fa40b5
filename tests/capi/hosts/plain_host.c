/* A host in plain C without an event loop of its own.
 *   plain_host window FORM DIR      the request makes the window; it paints, exports and prints, the
 *                                   loop helpers return, a second thread's calls fail with their own
 *                                   error, and closing tells the placement it could not save
 *   plain_host nodisplay FORM DIR   with no display the request fails and says so
 *   plain_host every FORM DIR       every request of a form offscreen, none waiting
 *   plain_host hold FORM DIR        once another thread holds the file writes, every later write of
 *                                   any thread fails and says why, leaving no file (none waits) */
#include <pthread.h>

#include "host_common.h"

static KGObject* graph = NULL;

static void* callFromAnotherThread(void* unused)
{
    KGErrorInfo err;
    int32_t hr = KGInvoke(graph, KG_DISPID_GRAPHINITIALIZE, KG_DISPATCH_METHOD, NULL, 0, NULL, &err);
    (void)unused;
    EXPECT(hr == KG_E_WRONGTHREAD && strstr(err.description, "another thread") != NULL, "0x%08X %s", (unsigned)hr,
           err.description);
    EXPECT(KGExportChart("/nonexistent/x.png", 0, 0, &err) == KG_E_WRONGTHREAD, "%s", err.description);
    EXPECT(KGProcessEvents(0) == KG_E_WRONGTHREAD, "KGProcessEvents from another thread");
    EXPECT(KGGetLastError(&err) == KG_S_OK && err.number == KG_E_WRONGTHREAD, "%s", err.description);
    return NULL;
}

static void* holdWrites(void* unused)
{
    (void)unused;
    EXPECT(KGHoldFileWrites() == KG_S_OK, "the writes are held");
    return NULL;
}

/* A write after the hold: it fails as a write that cannot be done, and the file is not there. */
static void expectHeld(int32_t hr, const KGErrorInfo* err, const char* path)
{
    EXPECT(hr == KG_E_EXCEPTION && err->number == 75 && strstr(err->description, path) &&
               strstr(err->description, "held back"),
           "%s: status 0x%08X, error %d: %s", path, (unsigned)hr, (int)err->number, err->description);
    EXPECT(access(path, F_OK) != 0, "%s was written after the hold", path);
}

static void* writeHeld(void* path)
{
    KGErrorInfo err;
    expectHeld(KGWriteFile((const char*)path, "x", 1, &err), &err, (const char*)path);
    return NULL;
}

static void expectWritesHeld(const char* dir)
{
    char path[512];
    KGErrorInfo err;
    pthread_t other;
    /* What an earlier run of a faulty build left would pass for this run's writes. */
    static const char* const leftovers[] = {"after-hold.txt", "not-made/after-hold.txt", "not-made", "after-hold.png",
                                            "after-hold.pdf", "after-hold-other.txt"};
    for (size_t i = 0; i < sizeof leftovers / sizeof *leftovers; ++i) {
        snprintf(path, sizeof path, "%s/%s", dir, leftovers[i]);
        remove(path);
    }
    alarm(30); /* a write that waited for good would hang the test */
    pthread_create(&other, NULL, holdWrites, NULL);
    pthread_join(other, NULL);
    EXPECT(KGHoldFileWrites() == KG_S_OK, "a second hold, from another thread, returns");
    snprintf(path, sizeof path, "%s/after-hold.txt", dir);
    expectHeld(KGWriteFile(path, "x", 1, &err), &err, path);
    /* Not even the folder of a write that is refused. */
    snprintf(path, sizeof path, "%s/not-made/after-hold.txt", dir);
    expectHeld(KGWriteFile(path, "x", 1, &err), &err, path);
    snprintf(path, sizeof path, "%s/not-made", dir);
    EXPECT(access(path, F_OK) != 0, "%s was made after the hold", path);
    snprintf(path, sizeof path, "%s/after-hold.png", dir);
    expectHeld(KGExportChart(path, 0, 0, &err), &err, path);
    snprintf(path, sizeof path, "%s/after-hold.pdf", dir);
    expectHeld(KGPrintChartToFile(path, NULL, &err), &err, path);
    snprintf(path, sizeof path, "%s/after-hold-other.txt", dir);
    pthread_create(&other, NULL, writeHeld, path);
    pthread_join(other, NULL);
}

int main(int argc, char** argv)
{
    KGErrorInfo err;
    int32_t hr;
    if (argc != 4) return 2;
    if (strcmp(argv[1], "every") == 0) {
        expectEveryRequestReturns(argv[2], argv[3]);
        return failures ? 1 : 0;
    }
    hr = chart(argv[2], argv[3], 2, &graph, &err);
    if (strcmp(argv[1], "nodisplay") == 0) {
        expectNoDisplay(hr, &err);
        EXPECT(KGExportChart("x.png", 0, 0, &err) == KG_E_EXCEPTION && err.number == 91, "%s", err.description);
        EXPECT(KGProcessEvents(10) == KG_S_FALSE && KGRunWindows() == KG_S_FALSE, "no window, nothing to run");
    } else if (strcmp(argv[1], "hold") == 0) {
        EXPECT(hr == KG_S_OK, "error %d: %s", (int)err.number, err.description);
        expectWritesHeld(argv[3]);
    } else {
        pthread_t other;
        EXPECT(hr == KG_S_OK, "error %d: %s", (int)err.number, err.description);
        EXPECT(KGProcessEvents(0) == KG_S_OK && KGProcessEvents(30) == KG_S_OK, "the chart window is open");
        expectExports(argv[3]);
        expectChartOutputs(argv[2], argv[3]);
        pthread_create(&other, NULL, callFromAnotherThread, NULL);
        pthread_join(other, NULL);
        /* The placement cannot be saved as the window closes: no one can answer, so the call says it. */
        EXPECT(KGSetHostOption("fail", "AppServices.SaveFormState:1") == KG_S_OK, "the plan is taken");
        EXPECT(KGCloseWindows() == KG_E_EXCEPTION && KGGetLastError(&err) == KG_S_OK &&
                   err.number == KG_E_UNANSWERED &&
                   strstr(err.description, "Injected failure of AppServices.SaveFormState (call 1)"),
               "error %d: %s", (int)err.number, err.description);
        EXPECT(KGProcessEvents(10) == KG_S_FALSE && KGRunWindows() == KG_S_FALSE, "the window closed");
        EXPECT(KGExportChart("x.png", 0, 0, &err) == KG_E_EXCEPTION && err.number == 91, "%s", err.description);
    }
    KGRelease(graph);
    return failures ? 1 : 0;
}
