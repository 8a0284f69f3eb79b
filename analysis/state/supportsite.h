#pragma once
// Where internal failure messages send the user (one text for the suite).
#include "common/supportsite.h"
