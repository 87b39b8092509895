// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

/* Keys for a Wayland-only program under KWin, sent as KWin's own fake input
 * (org_kde_kwin_fake_input), which KWin opens to any client when started
 * with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1. XTEST cannot reach a Wayland
 * client, and KWin offers no virtual-keyboard protocol.
 *
 * Usage: vantrel-fake-keys CODE:STATE...  (Linux input key codes; state 1
 * pressed, 0 released). Exits 0 once KWin has read every key, 1 otherwise. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

static struct org_kde_kwin_fake_input *fake_input;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version)
{
    (void)data;
    /* keyboard_key came with version 4. */
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(int argc, char **argv)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "vantrel-fake-keys: cannot connect to the Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!fake_input) {
        fprintf(stderr, "vantrel-fake-keys: the compositor offers no org_kde_kwin_fake_input "
                        "of version 4\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "vantrel end-to-end tests", "typing a name");
    for (int index = 1; index < argc; ++index) {
        unsigned code = 0, state = 0;
        if (sscanf(argv[index], "%u:%u", &code, &state) != 2 || state > 1) {
            fprintf(stderr, "vantrel-fake-keys: not CODE:STATE: %s\n", argv[index]);
            return 1;
        }
        org_kde_kwin_fake_input_keyboard_key(fake_input, code, state);
        /* One at a time, as a keyboard sends them. */
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "vantrel-fake-keys: the compositor closed the connection\n");
            return 1;
        }
    }
    wl_display_disconnect(display);
    return 0;
}
