// <windows.h> for programs that include it: the layer's Win32 subset.
#pragma once
#include "../win32.h"
