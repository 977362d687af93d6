#include "autoexec/autoexec_section.h"
