// A shared module of the SharedModule tests: one entry that does real work, so a test can tell the
// module's code ran.
extern "C" __attribute__((visibility("default"))) int TintworkTestModuleSum(const int* values, int count) {
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += values[i];
    return sum;
}
