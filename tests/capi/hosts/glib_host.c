/* A host that runs GLib's main loop, as GTK programs do.
 *   glib_host window FORM DIR   the chart window's work is served by the host's loop, and the host's
 *                               sources by the component's KGRunWindows: one main context
 *   glib_host every FORM DIR    every request of a form offscreen, none waiting
 * (A request with no display fails before any loop runs: plain_host checks it.) */
#include <glib.h>
#include <unistd.h>

#include "host_common.h"

static const char* dir = NULL;

static gboolean exportFromLoop(gpointer loop)
{
    expectExports(dir);
    g_main_loop_quit(loop);
    return G_SOURCE_REMOVE;
}

static gboolean closeFromLoop(gpointer unused)
{
    (void)unused;
    EXPECT(KGCloseWindows() == KG_S_OK, "the chart window was open");
    return G_SOURCE_REMOVE;
}

int main(int argc, char** argv)
{
    KGObject* graph = NULL;
    KGErrorInfo err;
    GMainLoop* loop = g_main_loop_new(NULL, FALSE);
    int32_t hr;
    if (argc != 4) return 2;
    dir = argv[3];
    if (strcmp(argv[1], "every") == 0) {
        expectEveryRequestReturns(argv[2], dir);
        g_main_loop_unref(loop);
        return failures ? 1 : 0;
    }
    if (strcmp(argv[1], "window") != 0) return 2;
    alarm(30);  /* a loop that is never served must not hang the test */
    hr = chart(argv[2], dir, 2, &graph, &err);
    EXPECT(hr == KG_S_OK, "error %d: %s", (int)err.number, err.description);
    /* Showing the window left Qt work in GLib's default context: the host's loop serves it. */
    EXPECT(g_main_context_pending(NULL), "the chart window has nothing pending in the default main context");
    g_timeout_add(50, exportFromLoop, loop);
    g_main_loop_run(loop);

    /* The other way round: the component's loop runs the host's timeout, which closes the window. */
    g_timeout_add(50, closeFromLoop, NULL);
    EXPECT(KGRunWindows() == KG_S_OK, "KGRunWindows returns once the window is closed");
    EXPECT(KGProcessEvents(0) == KG_S_FALSE, "no window left open");
    KGRelease(graph);
    g_main_loop_unref(loop);
    return failures ? 1 : 0;
}
