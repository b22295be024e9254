#include "tgf_numerics.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

template <class T>
int32_t bisect(const T* xt, int32_t lo, int32_t hi, T x) {
    int32_t mid = (lo + hi) / 2;
    while (mid != lo) {
        if (xt[mid] <= x) {
            lo = mid;
        } else {
            hi = mid;
        }
        mid = (lo + hi) / 2;
    }
    return lo;
}

template <class T>
void interval(const T* xt, int32_t L, T x, int32_t* left, int32_t* flag) {
    int32_t lft = 0, flg = 0;
    if (xt == nullptr || L < 1) {
        *left = 0;
        *flag = (xt != nullptr && x < xt[0]) ? -1 : 1;
        return;
    }
    if (xt[1] <= x) {
        int32_t lo = 1, hi = 2, step = 1;
        while (hi < L && xt[hi] <= x) {
            step *= 2;
            lo = hi;
            hi = lo + step;
        }
        if (hi >= L) {
            if (x < xt[L]) {
                lft = bisect(xt, lo, L, x);
                flg = 0;
            } else {
                lft = L;
                flg = 1;
            }
        } else {
            lft = bisect(xt, lo, hi, x);
            flg = 0;
        }
    } else if (xt[0] <= x) {
        lft = 0;
        flg = 0;
    } else {
        lft = 1;
        flg = -1;
    }
    if (lft >= L) {
        lft = L - 1;
    }
    *left = lft;
    *flag = flg;
}

template <class T>
T bvalue(const T* t, const T* bcoef, int32_t n, int32_t k, T x, int32_t jderiv) {
    if (t == nullptr || bcoef == nullptr || n < 1 || k < 1 || jderiv >= k) {
        return 0;
    }
    int32_t left = 0, flag = 0;
    interval(t, n + k - 1, x, &left, &flag);
    if (flag > 0) return bcoef[n - 1];
    if (flag < 0) return bcoef[0];
    const int32_t i = left + 1;  // counted from 1
    if (k == 1) {
        return bcoef[left < n ? left : n - 1];
    }
    // 1-based work arrays as in the published routine.
    std::vector<T> aj(k + 2, T(0)), dl(k + 1, T(0)), dr(k + 1, T(0));
    auto T1 = [t](int32_t index) { return t[index - 1]; };  // t(index), 1-based
    const int32_t km1 = k - 1;
    int32_t jcmin = 1;
    const int32_t imk = i - k;
    if (imk >= 0) {
        for (int32_t j = 1; j <= km1; ++j) dl[j] = x - T1(i + 1 - j);
    } else {
        jcmin = 1 - imk;
        for (int32_t j = 1; j <= i; ++j) dl[j] = x - T1(i + 1 - j);
        for (int32_t j = i; j <= km1; ++j) {
            aj[k - j] = 0;
            dl[j] = dl[i];
        }
    }
    int32_t jcmax = k;
    const int32_t nmi = n - i;
    if (nmi >= 0) {
        for (int32_t j = 1; j <= km1; ++j) dr[j] = T1(i + j) - x;
    } else {
        jcmax = k + nmi;
        for (int32_t j = 1; j <= jcmax; ++j) dr[j] = T1(i + j) - x;
        for (int32_t j = jcmax; j <= km1; ++j) {
            aj[j + 1] = 0;
            dr[j] = dr[jcmax];
        }
    }
    for (int32_t jc = jcmin; jc <= jcmax; ++jc) aj[jc] = bcoef[imk + jc - 1];
    for (int32_t j = 1; j <= jderiv; ++j) {
        const int32_t kmj = k - j;
        int32_t ilo = kmj;
        for (int32_t jj = 1; jj <= kmj; ++jj, --ilo) {
            aj[jj] = ((aj[jj + 1] - aj[jj]) / (dl[ilo] + dr[jj])) * static_cast<T>(kmj);
        }
    }
    for (int32_t j = jderiv + 1; j <= km1; ++j) {
        const int32_t kmj = k - j;
        int32_t ilo = kmj;
        for (int32_t jj = 1; jj <= kmj; ++jj, --ilo) {
            aj[jj] = (aj[jj + 1] * dl[ilo] + aj[jj] * dr[jj]) / (dl[ilo] + dr[jj]);
        }
    }
    return aj[1];
}

template <class T>
void basis(const T* t, int32_t jhigh, T x, int32_t left, T* biatx) {
    if (t == nullptr || biatx == nullptr || jhigh < 1) {
        return;
    }
    biatx[0] = 1;
    if (jhigh < 2) return;
    std::vector<T> deltar(jhigh), deltal(jhigh);
    for (int32_t j = 0; j <= jhigh - 2; ++j) {
        deltar[j] = t[left + j + 1] - x;
        deltal[j] = x - t[left - j];
        T saved = 0;
        for (int32_t r = 0; r <= j; ++r) {
            T term = biatx[r] / (deltar[r] + deltal[j - r]);
            biatx[r] = saved + deltar[r] * term;
            saved = deltal[j - r] * term;
        }
        biatx[j + 1] = saved;
    }
}

// de Boor's BSPLPP over any number of coefficient arrays sharing one knot sequence.
template <class T, int Arrays>
void to_pp(const T* t, const T* const (&bcoef)[Arrays], int32_t n, int32_t k, T** brk,
           T* (&coef)[Arrays], int32_t* l, VM_Zone zone) {
    *brk = nullptr;
    for (auto& c : coef) c = nullptr;
    *l = 0;
    if (k < 1 || t == nullptr || n < 1) {
        return;
    }
    auto T1 = [t](int32_t index) { return t[index - 1]; };
    int32_t pieces = 0;
    for (int32_t left = k; left <= n; ++left) {
        if (T1(left) < T1(left + 1)) ++pieces;
    }
    int32_t brk_bytes = VM_Array_Bytes(static_cast<int64_t>(pieces) + 1, sizeof(T));
    int32_t coef_bytes = VM_Array_Bytes(static_cast<int64_t>(pieces) * k, sizeof(T));
    if (brk_bytes < 0 || coef_bytes < 0) return;
    void* b = nullptr;
    if (VM_Alloc_Into(brk_bytes, &b, zone) == nullptr) return;
    *brk = static_cast<T*>(b);
    if (pieces > 0) {
        for (auto& c : coef) {
            void* block = nullptr;
            c = static_cast<T*>(VM_Alloc_Into(coef_bytes, &block, zone));
            if (c == nullptr) {
                VM_Free(brk_bytes, *brk, zone);
                *brk = nullptr;
                for (auto& o : coef) {
                    if (o != nullptr && o != c) VM_Free(coef_bytes, o, zone);
                    o = nullptr;
                }
                return;
            }
        }
    }
    (*brk)[0] = T1(k);
    // scrtch(i, j), 1-based, k by k for each array; kept from one interval to the next.
    std::vector<T> scrtch[Arrays];
    for (auto& s : scrtch) s.assign(static_cast<size_t>(k) * k + 1, T(0));
    auto S = [k](std::vector<T>& s, int32_t i, int32_t j) -> T& { return s[(j - 1) * k + (i - 1)]; };
    std::vector<T> biatx(k + 1), deltar(k + 1), deltal(k + 1);
    int32_t lsofar = 0;
    for (int32_t left = k; left <= n; ++left) {
        if (!(T1(left) < T1(left + 1))) continue;
        (*brk)[lsofar + 1] = T1(left + 1);
        const int32_t piece = lsofar;
        ++lsofar;
        if (k == 1) {
            for (int a = 0; a < Arrays; ++a) coef[a][piece] = bcoef[a][left - 1];
            continue;
        }
        for (int a = 0; a < Arrays; ++a) {
            for (int32_t i = 1; i <= k; ++i) S(scrtch[a], i, 1) = bcoef[a][left - k + i - 1];
            for (int32_t jp1 = 2; jp1 <= k; ++jp1) {
                const int32_t j = jp1 - 1, kmj = k - j;
                for (int32_t i = 1; i <= kmj; ++i) {
                    T diff = T1(left + i) - T1(left + i - kmj);
                    if (diff > 0) {
                        S(scrtch[a], i, jp1) =
                            ((S(scrtch[a], i + 1, j) - S(scrtch[a], i, j)) / diff) * static_cast<T>(kmj);
                    }
                }
            }
            coef[a][(k - 1) * pieces + piece] = S(scrtch[a], 1, k);
        }
        // Basis values at t(left), raised one order at a time (1-based biatx).
        const T x = T1(left);
        biatx[1] = 1;
        for (int32_t jp1 = 2; jp1 <= k; ++jp1) {
            const int32_t j = jp1 - 1;
            deltar[j] = T1(left + j) - x;
            deltal[j] = x - T1(left + 1 - j);
            T saved = 0;
            for (int32_t i = 1; i <= j; ++i) {
                T term = biatx[i] / (deltar[i] + deltal[jp1 - i]);
                biatx[i] = saved + deltar[i] * term;
                saved = deltal[jp1 - i] * term;
            }
            biatx[jp1] = saved;
            const int32_t kmj = k + 1 - jp1;  // derivative kmj - 1
            for (int a = 0; a < Arrays; ++a) {
                T sum = 0;
                for (int32_t i = 1; i <= jp1; ++i) sum = biatx[i] * S(scrtch[a], i, kmj) + sum;
                coef[a][(kmj - 1) * pieces + piece] = sum;
            }
        }
    }
    *l = lsofar;
}

template <class T>
T ppvalue(const T* brk, const T* coef, int32_t l, int32_t k, T x, int32_t jderiv) {
    if (brk == nullptr || coef == nullptr || l < 1 || k - jderiv <= 0) {
        return 0;
    }
    int32_t i = 0, flag = 0;
    interval(brk, l, x, &i, &flag);
    if (i < 0) i = 0;
    if (i > l - 1) i = l - 1;
    T h = x - brk[i];
    T value = 0;
    T f = static_cast<T>(k - jderiv);
    for (int32_t m = k - 1; m >= jderiv; --m) {
        value = (value / f) * h + coef[m * l + i];
        f = f - 1;
    }
    return value;
}

template <class T>
void locate(const T* values, int32_t c, T x, int32_t* index, int32_t* flag) {
    if (values == nullptr || c < 1) {
        *index = 0;
        *flag = -1;
        return;
    }
    if (x < values[0]) {
        *flag = -1;
        *index = 1;
        return;
    }
    if (x > values[c - 1]) {
        *flag = 1;
        *index = c - 1;
        return;
    }
    int32_t lo = 0, hi = c - 1;
    while (hi >= lo) {
        int32_t mid = (lo + hi) / 2;
        if (values[mid] > x) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    *flag = 0;
    *index = lo - 1;
}

template <class T>
T poly_eval(T* const* q, int32_t d, T x) {
    if (q == nullptr || *q == nullptr || d < 0) return 0;
    T r = (*q)[d];
    for (int32_t j = d - 1; j >= 0; --j) r = r * x + (*q)[j];
    return r;
}

template <class T>
T poly_deriv(T* const* q, int32_t d, T x) {
    if (q == nullptr || *q == nullptr || d < 1) return 0;
    T r = static_cast<T>(d) * (*q)[d];
    for (int32_t j = d - 1; j >= 1; --j) r = static_cast<T>(j) * (*q)[j] + x * r;
    return r;
}

template <class T>
void poly_scale(T* const* q, int32_t d, T factor) {
    if (q == nullptr || *q == nullptr) return;
    for (int32_t j = 0; j <= d; ++j) (*q)[j] *= factor;
}

template <class T>
void poly_add(T* const* p, int32_t dp, T* const* q, int32_t dq, T* const* r) {
    if (p == nullptr || q == nullptr || r == nullptr || !*p || !*q || !*r) return;
    int32_t high = dp > dq ? dp : dq;
    for (int32_t j = 0; j <= high; ++j) {
        T a = j <= dp ? (*p)[j] : T(0);
        T b = j <= dq ? (*q)[j] : T(0);
        (*r)[j] = j <= dp && j <= dq ? a + b : (j <= dp ? a : b);
    }
}

template <class T>
void poly_multiply(T* const* p, int32_t dp, T* const* q, int32_t dq, T* const* r) {
    if (p == nullptr || q == nullptr || r == nullptr || !*p || !*q || !*r || dp < 0 || dq < 0) return;
    std::vector<T> out(static_cast<size_t>(dp) + dq + 1, T(0));
    for (int32_t i = 0; i <= dp; ++i) {
        for (int32_t j = 0; j <= dq; ++j) out[i + j] += (*p)[i] * (*q)[j];
    }
    std::memcpy(*r, out.data(), out.size() * sizeof(T));
}

template <class T>
void poly_compose(T* const* p, int32_t dp, T* const* q, int32_t dq, T* const* r) {
    if (p == nullptr || q == nullptr || r == nullptr || !*p || !*q || !*r || dp < 0 || dq < 0) return;
    T* out = *r;
    out[0] = (*p)[0];
    if (dp >= 1) {
        for (int32_t j = 0; j <= dq; ++j) out[j] += (*p)[1] * (*q)[j];
    }
    std::vector<T> power(*q, *q + dq + 1);  // q^(e-1)
    for (int32_t e = 2; e <= dp; ++e) {
        std::vector<T> next(static_cast<size_t>(e) * dq + 1, T(0));
        for (size_t i = 0; i < power.size(); ++i) {
            for (int32_t j = 0; j <= dq; ++j) next[i + j] += power[i] * (*q)[j];
        }
        power.swap(next);
        for (int32_t j = 0; j <= e * dq; ++j) out[j] += (*p)[e] * power[j];
    }
}

}  // namespace

float TGF_BSpline_Evaluate(const float* t, const float* bcoef, int32_t n, int32_t k, float x,
                           int32_t jderiv) {
    return bvalue(t, bcoef, n, k, x, jderiv);
}
double TGF_BSpline_Evaluate_Double(const double* t, const double* bcoef, int32_t n, int32_t k,
                                   double x, int32_t jderiv) {
    return bvalue(t, bcoef, n, k, x, jderiv);
}
void TGF_BSpline_Basis(const float* t, int32_t jhigh, float x, int32_t left, float* biatx) {
    basis(t, jhigh, x, left, biatx);
}
void TGF_BSpline_Basis_Double(const double* t, int32_t jhigh, double x, int32_t left,
                              double* biatx) {
    basis(t, jhigh, x, left, biatx);
}
void TGF_BSpline_To_PP(const float* t, const float* bcoef, int32_t n, int32_t k, float** brk,
                       float** coef, int32_t* l, VM_Zone zone) {
    const float* const arrays[1] = {bcoef};
    float* out[1] = {nullptr};
    to_pp<float, 1>(t, arrays, n, k, brk, out, l, zone);
    *coef = out[0];
}
void TGF_BSpline_To_PP_Double(const double* t, const double* bcoef, int32_t n, int32_t k,
                              double** brk, double** coef, int32_t* l, VM_Zone zone) {
    const double* const arrays[1] = {bcoef};
    double* out[1] = {nullptr};
    to_pp<double, 1>(t, arrays, n, k, brk, out, l, zone);
    *coef = out[0];
}
void TGF_BSpline_To_PP_XY(const float* t, const float* bcoef_x, const float* bcoef_y, int32_t n,
                          int32_t k, float** brk, float** coef_x, float** coef_y, int32_t* l,
                          VM_Zone zone) {
    const float* const arrays[2] = {bcoef_x, bcoef_y};
    float* out[2] = {nullptr, nullptr};
    to_pp<float, 2>(t, arrays, n, k, brk, out, l, zone);
    *coef_x = out[0];
    *coef_y = out[1];
}
float TGF_PP_Evaluate(const float* brk, const float* coef, int32_t l, int32_t k, float x,
                      int32_t jderiv) {
    return ppvalue(brk, coef, l, k, x, jderiv);
}
double TGF_PP_Evaluate_Double(const double* brk, const double* coef, int32_t l, int32_t k,
                              double x, int32_t jderiv) {
    return ppvalue(brk, coef, l, k, x, jderiv);
}
void TGF_Knot_Interval(const float* xt, int32_t last, float x, int32_t* left, int32_t* flag) {
    interval(xt, last, x, left, flag);
}
void TGF_Knot_Interval_Double(const double* xt, int32_t last, double x, int32_t* left,
                              int32_t* flag) {
    interval(xt, last, x, left, flag);
}
int32_t TGF_Knot_Interval_Bisect(const float* xt, int32_t lo, int32_t hi, float x) {
    return bisect(xt, lo, hi, x);
}
int32_t TGF_Knot_Interval_Bisect_Double(const double* xt, int32_t lo, int32_t hi, double x) {
    return bisect(xt, lo, hi, x);
}
void TGF_Locate_Break(const float* values, int32_t count, float x, int32_t* index, int32_t* flag) {
    locate(values, count, x, index, flag);
}
void TGF_Locate_Break_Double(const double* values, int32_t count, double x, int32_t* index,
                             int32_t* flag) {
    locate(values, count, x, index, flag);
}
float TGF_Polynomial_Eval(float* const* q, int32_t d, float x) { return poly_eval(q, d, x); }
double TGF_Polynomial_Eval_Double(double* const* q, int32_t d, double x) {
    return poly_eval(q, d, x);
}
float TGF_Polynomial_Derivative_Eval(float* const* q, int32_t d, float x) {
    return poly_deriv(q, d, x);
}
double TGF_Polynomial_Derivative_Eval_Double(double* const* q, int32_t d, double x) {
    return poly_deriv(q, d, x);
}
void TGF_Polynomial_Scale(float* const* q, int32_t d, float factor) { poly_scale(q, d, factor); }
void TGF_Polynomial_Scale_Double(double* const* q, int32_t d, double factor) {
    poly_scale(q, d, factor);
}
void TGF_Polynomial_Add(float* const* p, int32_t dp, float* const* q, int32_t dq, float* const* r) {
    poly_add(p, dp, q, dq, r);
}
void TGF_Polynomial_Add_Double(double* const* p, int32_t dp, double* const* q, int32_t dq,
                               double* const* r) {
    poly_add(p, dp, q, dq, r);
}
void TGF_Polynomial_Multiply(float* const* p, int32_t dp, float* const* q, int32_t dq,
                             float* const* r) {
    poly_multiply(p, dp, q, dq, r);
}
void TGF_Polynomial_Multiply_Double(double* const* p, int32_t dp, double* const* q, int32_t dq,
                                    double* const* r) {
    poly_multiply(p, dp, q, dq, r);
}
void TGF_Polynomial_Compose(float* const* p, int32_t dp, float* const* q, int32_t dq,
                            float* const* r) {
    poly_compose(p, dp, q, dq, r);
}
void TGF_Polynomial_Compose_Double(double* const* p, int32_t dp, double* const* q, int32_t dq,
                                   double* const* r) {
    poly_compose(p, dp, q, dq, r);
}

bool TGF_Equal_Floats(const float* a, const float* b, int32_t n) {
    if (n <= 0) return true;
    if (a == nullptr || b == nullptr) return a == b;
    return std::memcmp(a, b, static_cast<size_t>(n) * sizeof(float)) == 0;
}

bool TGF_Equal_Doubles(const double* a, const double* b, int32_t n) {
    if (n <= 0) return true;
    if (a == nullptr || b == nullptr) return a == b;
    return std::memcmp(a, b, static_cast<size_t>(n) * sizeof(double)) == 0;
}

double TGF_Tan(float angle) { return std::tan(static_cast<double>(angle)); }
double TGF_Tan_Float(float angle) { return TGF_Tan(angle); }
