#pragma once
// The curves' design colours live with the settings, which fall back on them.

#include "config/series_colors.h"
