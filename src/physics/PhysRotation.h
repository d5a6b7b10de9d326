// Conversions between Euler angles, rotation matrices, axis-angle pairs and quaternions,
// in the row-vector convention (a point is a row vector times the matrix). Shared by the
// engine and the game code.
//
// Quaternions are held in a CVector4 with the scalar first: the vector's x, y, z, w hold
// the quaternion's w, x, y, z (the same four floats in memory as a w-first quaternion).
#pragma once

#include "Kernel/ZR_Matrix4.h"
#include "Kernel/ZR_Vector4.h"

// Roll about z, then pitch about x, then yaw about y.
void EulerToMatrix(CMatrix4& out, float x, float y, float z);
// (X, Y, Z, 0) such that EulerToMatrix gives the matrix back.
CVector4 MatrixToEuler(CMatrix4 m);
// Unit quaternion of the rotation block (Shoemake's method), not normalised further.
void MatrixToQuat(CVector4& out, const CMatrix4& m);
// Normalises in place; a zero quaternion becomes (1, 0, 0, 0).
void QuatNormalize(CVector4& q);
// Normalises q in place and copies it into out.
void QuatNormalize(CVector4& q, CVector4& out);
// Writes the nine rotation elements; the other seven stay.
void QuatToMatrix(CMatrix4& m, const CVector4& q);
// Time derivative of q under the angular velocity (world axes): 0.5 (0, omega) q.
void QuatRateFromSpin(CVector4& out, CVector4 omega, CVector4 q);
// Rotation about the axis (normalised here); a zero axis gives the identity rotation.
void AxisAngleToQuat(CVector4& out, float ax, float ay, float az, float angle);
void AxisAngleToMatrix(CMatrix4& out, float ax, float ay, float az, float angle);
// Rotations a1 about y, a2 about z and a3 about x, through a quaternion and axis-angle form.
void EulerToMatrixViaQuat(CMatrix4& out, float a1, float a2, float a3);
void RotXMatrix(CMatrix4& out, float angle);
void RotYMatrix(CMatrix4& out, float angle);
void RotZMatrix(CMatrix4& out, float angle);
// The transpose of the Rot*Matrix family: turns a row vector by -angle about the axis.
void AxisRotationMatrix(CMatrix4& out, CVector4 axis, float angle);
