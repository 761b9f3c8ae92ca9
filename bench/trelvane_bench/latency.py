"""Command latency: from the key that runs a command to the request it makes."""

import time


def menu_command(menu_index, item_index, url, server, watcher, keyboard):
    """The latency of a menu item chosen with the keyboard: F10 opens the first
    menu, Right moves to menu MENU_INDEX, Down to item ITEM_INDEX; measured
    from Return to the request for URL."""

    def run_command(run, window):
        keyboard.focus(window)
        pid = run.pid
        began = time.monotonic()

        def popup_mapped(mark, what):
            # GTK's menus are override-redirect windows of the program
            watcher.wait(lambda ev, wp: ev[1] == "map" and ev[3] and wp == pid, mark,
                         timeout=10, what=what)

        mark = watcher.mark()
        keyboard.press("F10")
        popup_mapped(mark, "F10 to open the first menu")
        for n in range(menu_index):
            mark = watcher.mark()
            keyboard.press("Right")
            popup_mapped(mark, "menu %d to open" % (n + 2))
        for _ in range(item_index + 1):
            keyboard.press("Down")
        # The selection moves without an X event of its own: give the program
        # a moment to handle the keys so the measurement starts from idle.
        time.sleep(0.3)
        sent = keyboard.press("Return")
        # How long the menus took to reach the Return: what the load part
        # gives the floors too before their Return, so that both press it
        # as long after the load began.
        run_command.leads.append(sent - began)
        seen = server.wait_request(url, sent, timeout=10)
        return (seen - sent) * 1000

    run_command.leads = []
    return run_command


def key_command(url, server, keyboard):
    """The latency of the floor's one command: Return pressed in its window
    loads URL at once.  The same pause before the key as menu_command's, or
    LEAD seconds."""

    def run_command(run, window, lead=0.3):
        keyboard.focus(window)
        time.sleep(lead)
        sent = keyboard.press("Return")
        seen = server.wait_request(url, sent, timeout=10)
        return (seen - sent) * 1000

    return run_command
