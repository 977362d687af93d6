#pragma once
// Reading and rewriting the [autoexec] section of a configuration file.
