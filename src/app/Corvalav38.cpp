// Release 3.8 of the scour and deposition model.
#include "driver/corvala.h"

int main() { return corvala::run_program(corvala::Release::v38); }
