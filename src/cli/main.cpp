#include <iostream>

#include "CalcCli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  return kobarin::RunCalcCli(args, std::cin, std::cout, std::cerr);
}
