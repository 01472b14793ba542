# Helpers for the benchmarks' tables (awk -f this file -f the table's
# program): figures over rounds given as space-separated lists, and a
# NAME=VALUE field of a result line.
function median(list, count,    i, j, t, a) {
    split(list, a, " ")
    for (i = 1; i <= count; i++)
        for (j = i + 1; j <= count; j++)
            if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return count % 2 ? a[(count + 1) / 2] : (a[count / 2] + a[count / 2 + 1]) / 2
}
function lowest(list,    a, n, i, m) { n = split(list, a, " "); m = a[1]; for (i = 2; i <= n; i++) if (a[i] < m) m = a[i]; return m }
function highest(list,    a, n, i, m) { n = split(list, a, " "); m = a[1]; for (i = 2; i <= n; i++) if (a[i] > m) m = a[i]; return m }
function field(line, name,    n, i, a, kv) {
    n = split(line, a, " ")
    for (i = 1; i <= n; i++) { split(a[i], kv, "="); if (kv[1] == name) return kv[2] }
    return ""
}
