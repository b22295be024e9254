// The probe of the comparison-hook plugin's test (check_compare_hooks_test.cmake): its own
// comparisons are all of 32-bit values and a switch, while the sanitizer checks of its
// array accesses compare 64-bit addresses.
int probe(const int* a, int n, int key) {
  int s = 0;
  for (int i = 0; i < n; ++i) {
    if (a[i] == key) s += 3;
    if (a[i] > 1000) s -= 1;
  }
  switch (key) {
    case 7: s += 1; break;
    case 99: s += 2; break;
    case 1234: s *= 3; break;
  }
  return s;
}
