#include "launcher/launch_command.h"
