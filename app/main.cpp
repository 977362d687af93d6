/*
 * Hands control to runKelvarin, whose result is the exit code.
 */
#include "app/application.h"

int main(int argc, char** argv) {
    return kelvarin::runKelvarin(argc, argv);
}
