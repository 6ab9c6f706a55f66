/* The settings dialog's control ids: a check box for each row of the settings table
   (types/state.h), in its order from ZX_FIRST_SETTING_BOX, and the two contact links
   of the Windows dialog. Plain defines, so that the resource compiler reads this file
   as well as C++. */
#pragma once

#define ZX_FIRST_SETTING_BOX 256
#define ZX_SETTING_BOX(row) (ZX_FIRST_SETTING_BOX + (row))
#define ZX_MAIL_BUTTON 260
#define ZX_WEB_BUTTON 261
