// The program's Russian texts, as code page 1251 bytes, and their conversion to
// UTF-16 for the wide drawing and message calls. No state.
#include "host/win32/saver.h"

// "Невозможно зарегистрировать окно !"
const char NoClassText[] =
    "\xCD\xE5\xE2\xEE\xE7\xEC\xEE\xE6\xED\xEE "
    "\xE7\xE0\xF0\xE5\xE3\xE8\xF1\xF2\xF0\xE8\xF0\xEE\xE2\xE0\xF2\xFC "
    "\xEE\xEA\xED\xEE !";
// "Невозможно создать окно !"
const char NoWindowText[] =
    "\xCD\xE5\xE2\xEE\xE7\xEC\xEE\xE6\xED\xEE "
    "\xF1\xEE\xE7\xE4\xE0\xF2\xFC "
    "\xEE\xEA\xED\xEE !";

int WideFrom1251(const char* text, wchar_t* wide, int size)
{
    int count = MultiByteToWideChar(1251, 0, text, -1, wide, size);
    if (count <= 0) {
        wide[0] = L'\0';
        return 0;
    }
    return count - 1;
}
