/* The floor of the benchmark: the bare engine, nothing else.
 *
 *   trelvane_bench_floor [--sandbox] [--engine-defaults] [--engine-switches] [--size=WxH]
 *                        [--title-from-page] [--user-script] [--memory-ceiling]
 *                        [--status-text] URL [COMMAND-URL]
 *
 * One WebKitWebView in one GtkWindow, loading URL. When the load finishes the
 * window's caption becomes the page's title as the engine names it (and
 * follows the engine's name from then on), as a bare program shows it. With
 * --title-from-page it is read instead the way the browser reads it, by
 * asking the page for document.title once the load has finished (the engine
 * may name the page only later): what that question costs shows as the
 * difference between the two. The web view gets the one engine setting the browser
 * chooses too (pages painted directly when the desktop has no compositor):
 * what the benchmark shows is then the browser's own cost, not a different
 * engine configuration. With --sandbox its web processes run in the engine's
 * sandbox (bubblewrap), which the browser turns on where the machine has it:
 * a second floor that tells the sandbox's cost from the browser's own. With
 * --engine-defaults the view keeps every setting as the engine ships it: the
 * bare engine as any program gets it, which composites pages on the GPU even
 * where the desktop does not. With --engine-switches it is also given the two
 * switches the browser sets in its environment before GTK starts where no
 * compositing manager runs (no GPU buffers shared with the UI process, and the
 * render node named), decided by the same rules: the floor that differs from
 * the browser only by what the browser itself does.
 *
 * --size=WxH gives the window another size than the browser's 1024×720.
 * --memory-ceiling gives the web process the engine's memory settings the
 * browser gives it (a ceiling of 1536 MB, looked at every thirty seconds); the
 * browser's own watch of its processes' memory, outside the engine, is not
 * the engine's and is left out.
 * --user-script gives every frame of the page a script that does nothing, run
 * before the page's own: what any such script costs the engine.
 * --status-text puts one line of Chinese text ("就绪") below the page, as a
 * status bar: what drawing any Chinese text in the window costs (its font).
 *
 * Given a COMMAND-URL, Return pressed in the window loads it: the bare
 * engine's share of a command's latency, from the key to the request, with
 * nothing between the key and webkit_web_view_load_uri.
 *
 * Its command channel for typed navigation is the same keys a person gives
 * the browser's address bar: Ctrl+L, the address, Return. Between Ctrl+L and
 * Return the printable keys are collected (nothing is drawn) and Return loads
 * them, over http where no scheme was typed; Escape forgets them.
 *
 * A page's request for a new window (a link with a target, window.open) gets
 * a window of its own as the bare engine makes it: a view related to the
 * opener's, shown when the engine says it is ready, its caption the page's
 * title once loaded, gone when its close box is pressed or the page closes it.
 */
#include <X11/Xlib.h>
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <webkit2/webkit2.h>

/* Where the GPU render nodes are, and the name the first one has. */
#define RENDER_NODE_DIR "/dev/dri"
#define RENDER_NODE_PREFIX "renderD"

/* Whether GTK will draw on X: GDK tries Wayland first unless told otherwise. */
static gboolean gtk_will_draw_on_x(void) {
    const char* backend = g_getenv("GDK_BACKEND");
    if (backend && *backend && strcmp(backend, "*") != 0)
        return g_str_has_prefix(backend, "x11");
    const char* wayland = g_getenv("WAYLAND_DISPLAY");
    return !(wayland && *wayland);
}

/* Whether a compositing manager owns the default screen's _NET_WM_CM_Sn
 * selection, asked before GTK starts; TRUE when the display cannot be opened,
 * so that nothing is set then. */
static gboolean x_desktop_composites(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display)
        return TRUE;
    g_autofree char* selection_name = g_strdup_printf("_NET_WM_CM_S%d", DefaultScreen(display));
    const Atom selection = XInternAtom(display, selection_name, False);
    const gboolean composites = XGetSelectionOwner(display, selection) != None;
    XCloseDisplay(display);
    return composites;
}

/* The lowest-numbered render node, or the name the first would have. */
static char* first_render_node(void) {
    long best = -1;
    g_autoptr(GDir) dir = g_dir_open(RENDER_NODE_DIR, 0, NULL);
    const char* name;
    while (dir && (name = g_dir_read_name(dir))) {
        if (!g_str_has_prefix(name, RENDER_NODE_PREFIX))
            continue;
        const char* digits = name + strlen(RENDER_NODE_PREFIX);
        if (!*digits || strlen(digits) > 6 || strspn(digits, "0123456789") != strlen(digits))
            continue;
        const long number = strtol(digits, NULL, 10);
        if (best < 0 || number < best)
            best = number;
    }
    return g_strdup_printf("%s/%s%ld", RENDER_NODE_DIR, RENDER_NODE_PREFIX, best < 0 ? 128 : best);
}

/* The environment the browser gives the engine where pages are painted
 * directly: set before GTK starts, and not at all when the user set any of
 * these variables. */
static void set_engine_switches(void) {
    if (!gtk_will_draw_on_x() || x_desktop_composites())
        return;
    if (g_getenv("WEBKIT_DISABLE_DMABUF_RENDERER") || g_getenv("WEBKIT_WEB_RENDER_DEVICE_FILE") ||
        g_getenv("WEBKIT_FORCE_COMPOSITING_MODE"))
        return;
    g_autofree char* node = first_render_node();
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
    g_setenv("WEBKIT_WEB_RENDER_DEVICE_FILE", node, FALSE);
}

static void on_title_read(GObject* source, GAsyncResult* result, gpointer user_data) {
    GtkWindow* window = GTK_WINDOW(user_data);
    WebKitWebView* web_view = WEBKIT_WEB_VIEW(source);
    g_autoptr(GError) error = NULL;
    g_autoptr(JSCValue) value =
        webkit_web_view_evaluate_javascript_finish(web_view, result, &error);
    g_autofree char* title = NULL;
    if (value && jsc_value_is_string(value))
        title = jsc_value_to_string(value);
    else if (webkit_web_view_get_title(web_view))
        title = g_strdup(webkit_web_view_get_title(web_view));
    if (!title || !*title) {
        g_free(title);
        title = g_strdup(webkit_web_view_get_uri(web_view));
    }
    gtk_window_set_title(window, title ? title : "");
    g_object_unref(window);
}

/* The ceiling the browser gives a web process's memory (--memory-ceiling):
 * LIMIT megabytes, looked at every thirty seconds, as the browser sets it. */
static WebKitMemoryPressureSettings* memory_ceiling_settings(guint limit) {
    WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(settings, limit);
    webkit_memory_pressure_settings_set_conservative_threshold(settings, 0.33);
    webkit_memory_pressure_settings_set_strict_threshold(settings, 0.5);
    webkit_memory_pressure_settings_set_kill_threshold(settings, 1.0);
    webkit_memory_pressure_settings_set_poll_interval(settings, 30.0);
    return settings;
}

/* Whether the caption is read from the page (--title-from-page). */
static gboolean title_from_page;

/* The engine's name of the page, or its address when it has none. */
static void show_engine_title(WebKitWebView* web_view, GtkWindow* window) {
    const char* title = webkit_web_view_get_title(web_view);
    if (!title || !*title)
        title = webkit_web_view_get_uri(web_view);
    gtk_window_set_title(window, title ? title : "");
}

static void on_title_changed(WebKitWebView* web_view, GParamSpec* pspec, gpointer window) {
    (void)pspec;
    if (g_object_get_data(G_OBJECT(web_view), "load-finished"))
        show_engine_title(web_view, GTK_WINDOW(window));
}

static void on_load_changed(WebKitWebView* web_view, WebKitLoadEvent event, gpointer window) {
    if (event == WEBKIT_LOAD_STARTED)
        g_object_set_data(G_OBJECT(web_view), "load-finished", NULL);
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    if (!title_from_page) {
        g_object_set_data(G_OBJECT(web_view), "load-finished", GINT_TO_POINTER(1));
        show_engine_title(web_view, GTK_WINDOW(window));
        return;
    }
    webkit_web_view_evaluate_javascript(web_view, "document.title", -1, NULL, NULL, NULL,
                                        on_title_read, g_object_ref(window));
}

/* The caption follows the page's load and title. */
static void follow_title(GtkWidget* web_view, GtkWidget* window) {
    g_signal_connect(web_view, "load-changed", G_CALLBACK(on_load_changed), window);
    g_signal_connect(web_view, "notify::title", G_CALLBACK(on_title_changed), window);
}

/* The address typed since Ctrl+L, or NULL when none is being typed. */
static GString* typed_address;

static gboolean on_key_press(GtkWidget* window, GdkEventKey* event, gpointer web_view) {
    const gboolean control = (event->state & GDK_CONTROL_MASK) != 0;
    if (control && (event->keyval == GDK_KEY_l || event->keyval == GDK_KEY_L)) {
        if (typed_address)
            g_string_truncate(typed_address, 0);
        else
            typed_address = g_string_new(NULL);
        return TRUE;
    }
    const gboolean enter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter;
    if (typed_address) {
        const guint32 ch = gdk_keyval_to_unicode(event->keyval);
        if (event->keyval == GDK_KEY_Escape) {
            g_string_free(typed_address, TRUE);
            typed_address = NULL;
        } else if (enter) {
            g_autofree char* text = g_string_free(typed_address, FALSE);
            typed_address = NULL;
            g_autofree char* url =
                strstr(text, "://") ? g_strdup(text) : g_strconcat("http://", text, NULL);
            webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web_view), url);
        } else if (ch > 0x20 && ch != 0x7f && !control) {
            g_string_append_unichar(typed_address, ch);
        }
        return TRUE;
    }
    const char* command_url = g_object_get_data(G_OBJECT(window), "command-url");
    if (!command_url || !enter)
        return FALSE;
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web_view), command_url);
    return TRUE;
}

static void on_popup_ready(WebKitWebView* web_view, gpointer window) {
    (void)web_view;
    gtk_widget_show_all(GTK_WIDGET(window));
}

static void on_popup_closed(WebKitWebView* web_view, gpointer window) {
    (void)web_view;
    gtk_widget_destroy(GTK_WIDGET(window));
}

static GtkWidget* on_create(WebKitWebView* opener, WebKitNavigationAction* action, gpointer data) {
    (void)action;
    (void)data;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1024, 720);
    GtkWidget* web_view = webkit_web_view_new_with_related_view(opener);
    follow_title(web_view, window);
    g_signal_connect(web_view, "ready-to-show", G_CALLBACK(on_popup_ready), window);
    g_signal_connect(web_view, "close", G_CALLBACK(on_popup_closed), window);
    g_signal_connect(web_view, "create", G_CALLBACK(on_create), NULL);
    gtk_container_add(GTK_CONTAINER(window), web_view);
    return web_view;
}

int main(int argc, char** argv) {
    gboolean sandbox = FALSE;
    gboolean engine_defaults = FALSE;
    gboolean engine_switches = FALSE;
    gboolean user_script = FALSE;
    gboolean status_text = FALSE;
    gboolean memory_ceiling = FALSE;
    int width = 1024;
    int height = 720;
    int first = 1;
    for (; first < argc && g_str_has_prefix(argv[first], "--"); ++first) {
        if (g_str_equal(argv[first], "--sandbox"))
            sandbox = TRUE;
        else if (g_str_equal(argv[first], "--engine-defaults"))
            engine_defaults = TRUE;
        else if (g_str_equal(argv[first], "--engine-switches"))
            engine_switches = TRUE;
        else if (g_str_equal(argv[first], "--title-from-page"))
            title_from_page = TRUE;
        else if (g_str_equal(argv[first], "--user-script"))
            user_script = TRUE;
        else if (g_str_equal(argv[first], "--status-text"))
            status_text = TRUE;
        else if (g_str_equal(argv[first], "--memory-ceiling"))
            memory_ceiling = TRUE;
        else if (g_str_has_prefix(argv[first], "--size=") &&
                 sscanf(argv[first] + strlen("--size="), "%dx%d", &width, &height) == 2)
            continue;
        else
            break;
    }
    if (argc - first != 1 && argc - first != 2) {
        g_printerr("usage: %s [--sandbox] [--engine-defaults] [--engine-switches] [--size=WxH] "
                   "[--title-from-page] [--user-script] [--memory-ceiling] [--status-text] URL "
                   "[COMMAND-URL]\n",
                   argv[0]);
        return 2;
    }
    const char* url = argv[first];
    const char* command_url = argc - first == 2 ? argv[first + 1] : NULL;
    if (engine_switches)
        set_engine_switches();
    gtk_init(&argc, &argv);
    WebKitWebContext* context = webkit_web_context_get_default();
    if (memory_ceiling) {
        WebKitMemoryPressureSettings* web = memory_ceiling_settings(1536);
        context = g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", web, NULL);
        webkit_memory_pressure_settings_free(web);
    }
    if (sandbox)
        webkit_web_context_set_sandbox_enabled(context, TRUE);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    GtkWidget* web_view = webkit_web_view_new_with_context(context);
    if (user_script) {
        WebKitUserScript* script =
            webkit_user_script_new("(function () {})();", WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, NULL, NULL);
        webkit_user_content_manager_add_script(
            webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(web_view)), script);
        webkit_user_script_unref(script);
    }
    if (!engine_defaults && !gdk_screen_is_composited(gtk_widget_get_screen(web_view))) {
        webkit_settings_set_hardware_acceleration_policy(
            webkit_web_view_get_settings(WEBKIT_WEB_VIEW(web_view)),
            WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    follow_title(web_view, window);
    g_signal_connect(web_view, "create", G_CALLBACK(on_create), NULL);
    if (command_url)
        g_object_set_data(G_OBJECT(window), "command-url", (gpointer)command_url);
    g_signal_connect(window, "key-press-event", G_CALLBACK(on_key_press), web_view);
    if (status_text) {
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_box_pack_start(GTK_BOX(box), web_view, TRUE, TRUE, 0);
        gtk_box_pack_start(GTK_BOX(box), gtk_label_new("就绪"), FALSE, FALSE, 2);
        gtk_container_add(GTK_CONTAINER(window), box);
    } else {
        gtk_container_add(GTK_CONTAINER(window), web_view);
    }

    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web_view), url);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
