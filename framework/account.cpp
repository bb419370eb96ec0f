/*
 * Defines the account's user name and password, both empty until set.
 */
#include "framework/account.h"

std::string RegName, RegPass;
