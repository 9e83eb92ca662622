// The sanitizers' settings for the drawing tests (read at start; unused in builds without them).
//
// Cairo 1.16's PDF surface keeps a buffer of a colour font's glyphs past cairo_surface_finish, whatever the caller
// destroys. The leak report can name that finish only when allocations are unwound slowly (cairo has no frame
// pointers); a leak of ours would still show our own frames above cairo's.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:cairo_surface_finish\n"; }
