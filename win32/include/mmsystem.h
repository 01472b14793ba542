// <mmsystem.h> (timeGetTime, PlaySound): declared in the layer's header.
#pragma once
#include "../win32.h"
