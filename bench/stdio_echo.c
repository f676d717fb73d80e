/* The small-file benchmark's yardstick: the same job as numecho done the
   plainest way with C stdio. Reads numbers.txt in the working directory with
   fscanf and writes each number with printf("%.6g"), flushing every line. */
#include <stdio.h>

int main(void) {
    FILE* data = fopen("numbers.txt", "r");
    if (!data) {
        fputs("Data file not found!\n", stderr);
        return 255;
    }
    double i;
    while (fscanf(data, "%lf", &i) == 1) {
        printf("%.6g\n", i == 0 ? 0.0 : i);
        fflush(stdout);
    }
    fclose(data);
    return 0;
}
