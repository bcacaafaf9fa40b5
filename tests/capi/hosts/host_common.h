/* What the test hosts share: chart grid1 of a form file as a C host does, and check what the
 * shown chart exports. Only the public header; no Qt in the hosts' own code. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <karstgraph/karstgraph.h>

static int failures = 0;

#define EXPECT(cond, ...)                                          \
    do {                                                           \
        if (!(cond)) {                                             \
            fprintf(stderr, "%s:%d: %s: ", __FILE__, __LINE__, #cond); \
            fprintf(stderr, __VA_ARGS__);                          \
            fputc('\n', stderr);                                   \
            ++failures;                                            \
        }                                                          \
    } while (0)

/* A graph with the form's grid1 charted as GenerateChart_HourlyGraph1 (`series` series, total 57);
 * returns the request's status. Settings and help go to `dir`. */
static int32_t chart(const char* formFile, const char* dir, int32_t series, KGObject** graph, KGErrorInfo* err)
{
    char settings[512];
    void* factory = NULL;
    KGObject* form = NULL;
    KGVariant args[2];
    int32_t hr;
    snprintf(settings, sizeof settings, "%s/settings.ini", dir);
    KGSetHostOption("settingsFile", settings);
    KGSetHostOption("appFolder", dir);
    hr = DllGetClassObject(&KG_CLSID_cTavixGraph, NULL, &factory);
    if (KG_SUCCEEDED(hr)) {
        KGClassFactory* f = (KGClassFactory*)factory;
        hr = f->vtbl->CreateInstance(f, graph);
        f->vtbl->Release(f);
    }
    if (KG_SUCCEEDED(hr)) hr = KGLoadFormFile(formFile, &form, err);
    KGVariantInit(&args[0]);
    KGVariantSetObject(&args[0], form);
    if (KG_SUCCEEDED(hr)) hr = KGInvoke(*graph, KG_DISPID_SOURCEFORM, KG_DISPATCH_PROPERTYPUT, args, 1, NULL, err);
    KGVariantClear(&args[0]);
    KGRelease(form);
    args[0].vt = KG_VT_I4;
    args[0].lVal = series;
    args[1].vt = KG_VT_R8;
    args[1].dblVal = 57;
    if (KG_SUCCEEDED(hr))
        hr = KGInvoke(*graph, KG_DISPID_GENERATECHART_HOURLYGRAPH1, KG_DISPATCH_METHOD, args, 2, NULL, err);
    return hr;
}

static void expectNoDisplay(int32_t hr, const KGErrorInfo* err)
{
    EXPECT(hr == KG_E_EXCEPTION && err->number == KG_E_NODISPLAY &&
               strstr(err->description, "There is no display to show the chart on: ") == err->description,
           "status 0x%08X, error %d: %s", (unsigned)hr, (int)err->number, err->description);
}

/* The window's chart as PNG at the size it is shown (the format by the extension is the exporter's,
 * tested with it). */
static void expectExports(const char* dir)
{
    static char data[1 << 20];
    char path[512];
    KGErrorInfo err;
    unsigned width, height;
    FILE* f;
    size_t n;
    snprintf(path, sizeof path, "%s/shown.png", dir);
    EXPECT(KGExportChart(path, 0, 0, &err) == KG_S_OK, "%s", err.description);
    f = fopen(path, "rb");
    n = f ? fread(data, 1, sizeof data, f) : 0;
    if (f) fclose(f);
    EXPECT(n > 24 && memcmp(data, "\x89PNG", 4) == 0, "%s is no PNG", path);
    width = (unsigned char)data[18] << 8 | (unsigned char)data[19];
    height = (unsigned char)data[22] << 8 | (unsigned char)data[23];
    EXPECT(width > 100 && height > 50, "the shown chart exported at %ux%u", width, height);
}

/* The first `size` bytes of a file, NUL-terminated; how many were read. */
static inline size_t readStart(const char* path, char* data, size_t size)
{
    FILE* f = fopen(path, "rb");
    size_t n = f ? fread(data, 1, size - 1, f) : 0;
    if (f) fclose(f);
    data[n] = 0;
    return n;
}

/* Where text first occurs in the n bytes at data (which may hold NULs), or NULL. */
static inline const char* findBytes(const char* data, size_t n, const char* text)
{
    size_t length = strlen(text), i;
    for (i = 0; i + length <= n; ++i)
        if (memcmp(data + i, text, length) == 0) return data + i;
    return NULL;
}

/* What the tool needs of a host's chart, each as any host gets it: a PNG at twice the pixels, the
 * printed page on each paper, Print Chart to a printer by name, and a grid request's default series
 * count in the form (grid1.json: three rows, one of them fixed). */
static inline void expectChartOutputs(const char* formFile, const char* dir)
{
    static char data[1 << 20];
    char path[512];
    char boxes[2][64];
    const char* papers[] = {"A4", "Letter"};
    KGErrorInfo err;
    KGObject* form = NULL;
    int32_t count = -1;
    int i;
    snprintf(path, sizeof path, "%s/twice.png", dir);
    EXPECT(KGExportChartScaled(path, 300, 200, 2, &err) == KG_S_OK, "%s", err.description);
    EXPECT(readStart(path, data, sizeof data) > 24 && memcmp(data, "\x89PNG", 4) == 0, "%s is no PNG", path);
    EXPECT(((unsigned char)data[18] << 8 | (unsigned char)data[19]) == 600 &&
               ((unsigned char)data[22] << 8 | (unsigned char)data[23]) == 400,
           "300x200 at scale 2 is not 600x400");
    snprintf(path, sizeof path, "%s/twice.svg", dir);
    EXPECT(KGExportChartScaled(path, 300, 200, 5, &err) == KG_E_EXCEPTION && err.number == 5, "scale 5: %s",
           err.description);

    for (i = 0; i < 2; ++i) {
        const char* box;
        size_t n;
        snprintf(path, sizeof path, "%s/page-%s.pdf", dir, papers[i]);
        EXPECT(KGPrintChartToFile(path, papers[i], &err) == KG_S_OK, "%s: %s", papers[i], err.description);
        n = readStart(path, data, sizeof data);
        box = findBytes(data, n, "/MediaBox");  /* past the binary streams */
        snprintf(boxes[i], sizeof boxes[i], "%.40s", box ? box : "(none)");
    }
    EXPECT(strcmp(boxes[0], boxes[1]) != 0 && strstr(boxes[0], "595") && strstr(boxes[1], "612"),
           "A4 page %s, Letter page %s", boxes[0], boxes[1]);
    EXPECT(KGPrintChartToFile(path, "Legal", &err) == KG_E_EXCEPTION && err.number == 5, "Legal: %s", err.description);
    /* A page that cannot be written says where and why, as an export does. */
    {
        const char* unwritable[][2] = {{"/dev/full", "it is a character device"}, {dir, "it is a folder"}};
        for (i = 0; i < 2; ++i)
            EXPECT(KGPrintChartToFile(unwritable[i][0], NULL, &err) == KG_E_EXCEPTION && err.number == 75 &&
                       strstr(err.description, unwritable[i][0]) && strstr(err.description, unwritable[i][1]),
                   "%s: error %d: %s", unwritable[i][0], (int)err.number, err.description);
    }

    EXPECT(KGPrintChart("karstgraph-no-such-printer", &err) == KG_E_EXCEPTION && err.number == 482 &&
               strstr(err.description, "no printer named \"karstgraph-no-such-printer\""),
           "error %d: %s", (int)err.number, err.description);

    EXPECT(KGLoadFormFile(formFile, &form, &err) == KG_S_OK, "%s", err.description);
    EXPECT(KGGetDefaultSeriesCount(form, KG_DISPID_GENERATECHART_HOURLYGRAPH1, &count, &err) == KG_S_OK && count == 2,
           "count %d: %s", (int)count, err.description);
    EXPECT(KGGetDefaultSeriesCount(form, KG_DISPID_GENERATECHART_HOURLYGRAPH2, &count, &err) == KG_E_EXCEPTION &&
               strstr(err.description, "grid2"),
           "a form without grid2: %s", err.description);
    EXPECT(KGGetDefaultSeriesCount(form, KG_DISPID_GRAPHINITIALIZE, &count, &err) == KG_E_INVALIDARG, "%s",
           err.description);
    EXPECT(KGGetDefaultSeriesCount(form, 0x12345, &count, &err) == KG_E_MEMBERNOTFOUND, "%s", err.description);
    KGRelease(form);
}

/* Every request of the sample form with the windows offscreen by the host option alone: none waits
 * (the alarm ends a run that would), the measure choices are the host option "choice", and the
 * prompts no one can answer end their request with their text. */
static void expectEveryRequestReturns(const char* formFile, const char* dir)
{
    KGObject* graph = NULL;
    KGErrorInfo err;
    KGVariant args[2];
    int32_t id, hr;
    alarm(60);
    KGSetHostOption("platform", "offscreen");
    KGSetHostOption("choice", "1");
    hr = chart(formFile, dir, 6, &graph, &err);
    EXPECT(hr == KG_S_OK, "error %d: %s", (int)err.number, err.description);
    /* The requests' ids run from YearlyRpt1 to HourlyGraph3; GraphInitialize stands among them. */
    for (id = KG_DISPID_GENERATECHART_YEARLYRPT1; id <= KG_DISPID_GENERATECHART_HOURLYGRAPH3; ++id) {
        const int grid = id < KG_DISPID_GENERATECHART_BOOKINGSREPORT || id > KG_DISPID_GENERATECHART_SERVCATSUMM;
        args[0].vt = KG_VT_I4;
        args[0].lVal = 6; /* the sample's rows */
        args[1].vt = KG_VT_R8;
        args[1].dblVal = 1763;
        hr = KGInvoke(graph, id, KG_DISPATCH_METHOD, args, grid ? 2 : 0, NULL, &err);
        EXPECT(hr == KG_S_OK, "request 0x%08X: error %d: %s", (unsigned)id, (int)err.number, err.description);
    }
    args[1].vt = KG_VT_EMPTY;
    hr = KGInvoke(graph, KG_DISPID_GENERATECHART_HOURLYGRAPH1, KG_DISPATCH_METHOD, args, 2, NULL, &err);
    EXPECT(hr == KG_E_EXCEPTION && err.number == KG_E_UNANSWERED &&
               strstr(err.description, "\"There is no data to work with\"") != NULL,
           "no data: 0x%08X %s", (unsigned)hr, err.description);
    KGSetHostOption("choice", NULL);
    hr = KGInvoke(graph, KG_DISPID_GENERATECHART_BOOKINGSREPORT, KG_DISPATCH_METHOD, NULL, 0, NULL, &err);
    EXPECT(hr == KG_E_EXCEPTION && err.number == KG_E_UNANSWERED, "no choice: 0x%08X %s", (unsigned)hr, err.description);
    KGCloseWindows();
    KGRelease(graph);
}
