/* The floor of the benchmark: the bare engine, nothing else.
 *
 *   trelvane_bench_floor [--sandbox] [--engine-defaults] URL [COMMAND-URL]
 *
 * One WebKitWebView in one GtkWindow, loading URL. When the load finishes the
 * window's caption becomes the page's title, read the way the browser reads
 * it (document.title from the page, since the engine may name the page only
 * after the load has finished), so both programs do the same work between
 * start and caption. The web view gets the one engine setting the browser
 * chooses too (pages painted directly when the desktop has no compositor):
 * what the benchmark shows is then the browser's own cost, not a different
 * engine configuration. With --sandbox its web processes run in the engine's
 * sandbox (bubblewrap), which the browser turns on where the machine has it:
 * a second floor that tells the sandbox's cost from the browser's own. With
 * --engine-defaults the view keeps every setting as the engine ships it: the
 * bare engine as any program gets it, which composites pages on the GPU even
 * where the desktop does not.
 *
 * Given a COMMAND-URL, Return pressed in the window loads it: the bare
 * engine's share of a command's latency, from the key to the request, with
 * nothing between the key and webkit_web_view_load_uri.
 */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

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

static void on_load_changed(WebKitWebView* web_view, WebKitLoadEvent event, gpointer window) {
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    webkit_web_view_evaluate_javascript(web_view, "document.title", -1, NULL, NULL, NULL,
                                        on_title_read, g_object_ref(window));
}

static gboolean on_key_press(GtkWidget* window, GdkEventKey* event, gpointer web_view) {
    const char* command_url = g_object_get_data(G_OBJECT(window), "command-url");
    if (!command_url || (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter))
        return FALSE;
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web_view), command_url);
    return TRUE;
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    gboolean sandbox = FALSE;
    gboolean engine_defaults = FALSE;
    int first = 1;
    for (; first < argc && g_str_has_prefix(argv[first], "--"); ++first) {
        if (g_str_equal(argv[first], "--sandbox"))
            sandbox = TRUE;
        else if (g_str_equal(argv[first], "--engine-defaults"))
            engine_defaults = TRUE;
        else
            break;
    }
    if (argc - first != 1 && argc - first != 2) {
        g_printerr("usage: %s [--sandbox] [--engine-defaults] URL [COMMAND-URL]\n", argv[0]);
        return 2;
    }
    const char* url = argv[first];
    const char* command_url = argc - first == 2 ? argv[first + 1] : NULL;
    if (sandbox)
        webkit_web_context_set_sandbox_enabled(webkit_web_context_get_default(), TRUE);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1024, 720);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    GtkWidget* web_view = webkit_web_view_new();
    if (!engine_defaults && !gdk_screen_is_composited(gtk_widget_get_screen(web_view))) {
        webkit_settings_set_hardware_acceleration_policy(
            webkit_web_view_get_settings(WEBKIT_WEB_VIEW(web_view)),
            WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    g_signal_connect(web_view, "load-changed", G_CALLBACK(on_load_changed), window);
    if (command_url) {
        g_object_set_data(G_OBJECT(window), "command-url", (gpointer)command_url);
        g_signal_connect(window, "key-press-event", G_CALLBACK(on_key_press), web_view);
    }
    gtk_container_add(GTK_CONTAINER(window), web_view);

    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web_view), url);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
