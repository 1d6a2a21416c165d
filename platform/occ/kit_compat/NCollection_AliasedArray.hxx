// Stand-in for a header the Debian 7.6.3 development package of the geometry kit leaves out:
// the kit's triangulation headers include it, so nothing that builds topology compiles without it.
// It declares the fixed-stride byte array those headers derive from, with the members they use.
// The geometry library layer never reads triangulation nodes itself; only the declarations must agree.
#ifndef TARKO_KIT_COMPAT_ALIASED_ARRAY
#define TARKO_KIT_COMPAT_ALIASED_ARRAY

#include <Standard.hxx>
#include <Standard_DefineAlloc.hxx>
#include <Standard_OutOfMemory.hxx>
#include <Standard_OutOfRange.hxx>
#include <Standard_TypeMismatch.hxx>
#include <Standard_Macro.hxx>
#include <Standard_Integer.hxx>

#include <utility>

// Treats one block of bytes as mySize elements of myStride bytes each; the element type is not
// stored but named by the caller at each access. The block is either allocated here or borrowed
// from the caller, and myDeletable records which. The destructor and Move free a block only when
// that flag is set, and both ways of moving clear it in the source, so one object at a time owns
// the block.
template <int MyAlignSize = 16> class NCollection_AliasedArray {
public:
    DEFINE_STANDARD_ALLOC

    explicit NCollection_AliasedArray(Standard_Integer theStride)
        : myData(NULL), myStride(theStride), mySize(0), myDeletable(false)
    {}

    NCollection_AliasedArray(Standard_Integer theStride, Standard_Integer theLength)
        : myData(NULL), myStride(theStride), mySize(theLength), myDeletable(true)
    {
        // Must come before SizeBytes, whose casts would turn a negative length into a huge size.
        if (theLength <= 0 || myStride <= 0) throw Standard_RangeError("NCollection_AliasedArray, stride or length");
        myData = (Standard_Byte*)Standard::AllocateAligned(SizeBytes(), MyAlignSize);
        if (myData == NULL) throw Standard_OutOfMemory("NCollection_AliasedArray, allocation failed");
    }

    // Borrows theLength consecutive elements starting at theBegin, which must outlive this array;
    // the const is cast away, so ChangeData and ChangeValue write into the caller's memory.
    template <typename Type_t>
    NCollection_AliasedArray(const Type_t& theBegin, Standard_Integer theLength)
        : myData((Standard_Byte*)&theBegin), myStride((int)sizeof(Type_t)), mySize(theLength), myDeletable(false)
    {}

    NCollection_AliasedArray(NCollection_AliasedArray&& theOther)
        : myData(theOther.myData), myStride(theOther.myStride), mySize(theOther.mySize),
          myDeletable(theOther.myDeletable)
    {
        // The source keeps its pointer and size but now only borrows the block, so it must not be
        // read after the new owner frees it.
        theOther.myDeletable = false;
    }

    ~NCollection_AliasedArray()
    {
        if (myDeletable) Standard::FreeAligned(myData);
    }

    Standard_Integer Stride() const { return myStride; }
    Standard_Integer Size() const { return mySize; }
    Standard_Integer Length() const { return mySize; }
    Standard_Boolean IsEmpty() const { return mySize == 0; }
    Standard_Integer Lower() const { return 0; }
    Standard_Integer Upper() const { return mySize - 1; }
    Standard_Boolean IsDeletable() const { return myDeletable; }
    Standard_Boolean IsAllocated() const { return myDeletable; }
    // Both factors are widened before multiplying: 24 bytes times 100,000,000 elements would
    // overflow a 32-bit int.
    Standard_Size SizeBytes() const { return size_t(myStride) * size_t(mySize); }
    Standard_Byte* ChangeData() { return myData; }
    const Standard_Byte* Data() const { return myData; }

    NCollection_AliasedArray& Move(NCollection_AliasedArray& theOther)
    {
        // Moving onto itself would otherwise free the block and keep pointing at it.
        if (&theOther == this) return *this;
        if (myDeletable) Standard::FreeAligned(myData);
        myStride = theOther.myStride;
        mySize = theOther.mySize;
        myDeletable = theOther.myDeletable;
        myData = theOther.myData;
        theOther.myDeletable = false;
        return *this;
    }

    template <typename Type_t> const Type_t& Value(Standard_Integer theIndex) const
    {
        Standard_OutOfRange_Raise_if(theIndex < 0 || theIndex >= mySize, "NCollection_AliasedArray::Value");
        // With stride 12, index 2 starts at byte 24. Type_t is not compared with the stride, so
        // the caller must name a type that fits the element.
        return *reinterpret_cast<const Type_t*>(myData + size_t(myStride) * size_t(theIndex));
    }
    template <typename Type_t> Type_t& ChangeValue(Standard_Integer theIndex)
    {
        Standard_OutOfRange_Raise_if(theIndex < 0 || theIndex >= mySize, "NCollection_AliasedArray::ChangeValue");
        return *reinterpret_cast<Type_t*>(myData + size_t(myStride) * size_t(theIndex));
    }

protected:
    Standard_Byte* myData;
    Standard_Integer myStride;
    Standard_Integer mySize;
    Standard_Boolean myDeletable;

private:
    // Private and without a body: a member-by-member copy would leave two owners freeing the same
    // block.
    NCollection_AliasedArray(const NCollection_AliasedArray&);
    NCollection_AliasedArray& operator=(const NCollection_AliasedArray&);
};

#endif
