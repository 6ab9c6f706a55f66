// Zentrix.scr's own stand-ins for the C++ runtime's error paths, which keep their
// bulk out of the executable: the default terminate handler (its demangler and
// formatted output) and the helpers that throw the library's standard exceptions
// (with them the exception classes and their strings). The saver catches nothing,
// so each of these would end the program anyway; here it ends at once. Should a
// later change need another helper of the same group, the link fails loudly with a
// second definition. No state.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    abort();
}
}  // namespace __gnu_cxx

namespace std {
void __throw_bad_alloc()
{
    abort();
}
void __throw_bad_array_new_length()
{
    abort();
}
void __throw_length_error(const char*)
{
    abort();
}
void __throw_logic_error(const char*)
{
    abort();
}
void __throw_out_of_range(const char*)
{
    abort();
}
void __throw_out_of_range_fmt(const char*, ...)
{
    abort();
}
void __throw_invalid_argument(const char*)
{
    abort();
}
}  // namespace std
