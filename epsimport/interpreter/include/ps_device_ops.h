// The device, page, painting, image and font-cache operators. They draw on no device
// (the drawing device of ps_device.h has callers of its own): they consume their operands
// and keep the graphics state consistent; painting reaches a host only through the C
// functions it binds to fill, eofill and stroke.
#pragma once

#include "ps_item.h"

PS_Item* PS_Function_cachestatus(PS_Environment* env);
PS_Item* PS_Function_setcachedevice(PS_Environment* env);
PS_Item* PS_Function_setcharwidth(PS_Environment* env);
PS_Item* PS_Function_setcachelimit(PS_Environment* env);
PS_Item* PS_Function_showpage(PS_Environment* env);
PS_Item* PS_Function_copypage(PS_Environment* env);
PS_Item* PS_Function_banddevice(PS_Environment* env);
PS_Item* PS_Function_framedevice(PS_Environment* env);
PS_Item* PS_Function_nulldevice(PS_Environment* env);
PS_Item* PS_Function_renderbands(PS_Environment* env);
PS_Item* PS_Function_erasepage(PS_Environment* env);
PS_Item* PS_Function_fill(PS_Environment* env);
PS_Item* PS_Function_eofill(PS_Environment* env);
PS_Item* PS_Function_stroke(PS_Environment* env);
PS_Item* PS_Op_image(PS_Environment* env);
PS_Item* PS_Op_imagemask(PS_Environment* env);
