/* The settings dialog's control ids: the four check boxes of the settings table and
   the two contact links of the Windows dialog. Plain defines, so that the resource
   compiler reads this file as well as C++. */
#pragma once

#define ZX_SHOW_FPS_BOX 256
#define ZX_UNSORT_POINTS_BOX 257
#define ZX_MOUSE_SENS_BOX 258
#define ZX_MOVE3D_BOX 259
#define ZX_MAIL_BUTTON 260
#define ZX_WEB_BUTTON 261
