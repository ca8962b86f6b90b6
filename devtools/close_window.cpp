// quorvex_close_window: closes a top-level window of an X server the way a window
// manager's close button does, with a WM_DELETE_WINDOW message, for the test that starts
// and closes the real window on Xvfb (x11_start_close_test.sh).
//
//   quorvex_close_window TITLE-PREFIX [seconds]
//
// Waits up to the given seconds (60 by default) for a mapped top-level window on $DISPLAY
// whose title begins with TITLE-PREFIX, asks it to close until it has gone and exits 0;
// exits 1 when none appeared or it would not go, 2 on a wrong command line or no server.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

std::string Title(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr);
  std::string title;
  if (reply) {
    title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                 std::size_t(xcb_get_property_value_length(reply)));
  }
  std::free(reply);
  return title;
}

bool Mapped(xcb_connection_t* c, xcb_window_t window) {
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
  const bool mapped = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(reply);
  return mapped;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: quorvex_close_window TITLE-PREFIX [seconds]\n");
    return 2;
  }
  const std::string prefix = argv[1];
  const int seconds = argc == 3 ? std::atoi(argv[2]) : 60;
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "quorvex_close_window: cannot connect to the X server\n");
    return 2;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int k = 0; k < screenNumber; ++k) xcb_screen_next(&screens);
  const xcb_window_t root = screens.data->root;
  const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
  const xcb_atom_t deleteWindow = Atom(c, "WM_DELETE_WINDOW");
  const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
  const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");

  // The first request can come while the program is still starting and be lost; like a
  // user, ask again every few seconds until the window has gone.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  xcb_window_t asked = XCB_WINDOW_NONE;
  auto lastAsked = std::chrono::steady_clock::time_point();
  while (std::chrono::steady_clock::now() < deadline) {
    xcb_window_t found = XCB_WINDOW_NONE;
    std::string foundTitle;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    const int count = tree ? xcb_query_tree_children_length(tree) : 0;
    const xcb_window_t* children = tree ? xcb_query_tree_children(tree) : nullptr;
    for (int k = 0; k < count && found == XCB_WINDOW_NONE; ++k) {
      std::string title = Title(c, children[k], netName, utf8);
      if (title.empty()) title = Title(c, children[k], XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
      if (title.starts_with(prefix) && Mapped(c, children[k])) found = children[k], foundTitle = title;
    }
    std::free(tree);
    if (found == XCB_WINDOW_NONE && asked != XCB_WINDOW_NONE) {
      std::printf("closed \"%s\"\n", prefix.c_str());
      xcb_disconnect(c);
      return 0;
    }
    const auto now = std::chrono::steady_clock::now();
    if (found != XCB_WINDOW_NONE && now - lastAsked > std::chrono::seconds(5)) {
      xcb_client_message_event_t message{};
      message.response_type = XCB_CLIENT_MESSAGE;
      message.format = 32;
      message.window = found;
      message.type = protocols;
      message.data.data32[0] = deleteWindow;
      message.data.data32[1] = XCB_CURRENT_TIME;
      xcb_send_event(c, 0, found, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
      xcb_flush(c);
      if (asked != XCB_WINDOW_NONE) std::printf("asked \"%s\" again to close\n", foundTitle.c_str());
      asked = found;
      lastAsked = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::fprintf(stderr, "quorvex_close_window: no window \"%s...\" %s\n", prefix.c_str(),
               asked == XCB_WINDOW_NONE ? "appeared" : "would close");
  xcb_disconnect(c);
  return 1;
}
