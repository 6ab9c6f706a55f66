/* The settings dialog's control ids: a check box for each row of the settings table
   (types/state.h), in its order from ZX_FIRST_SETTING_BOX, and the two contact links
   of the Windows dialog, whose ids are fixed. Plain defines, so that the resource
   compiler reads this file as well as C++. */
#pragma once

#define ZX_FIRST_SETTING_BOX 256
#define ZX_SETTING_BOX(row) (ZX_FIRST_SETTING_BOX + (row))
#define ZX_MAIL_BUTTON 260
#define ZX_WEB_BUTTON 261

#ifdef __cplusplus
#include "types/state.h"
/* A setting whose box would take a link's id needs a rule of its own for it. */
static_assert(ZX_SETTING_BOX(SettingCount - 1) < ZX_MAIL_BUTTON && ZX_MAIL_BUTTON < ZX_WEB_BUTTON,
              "the last check box stays below the link buttons");
#endif
